#include "ui/frmBindingList.h"

#include "core/UserIni.h"
#include "platform/KeyPress.h"
#include "platform/Twips.h"
#include "ui/ClickLabel.h"
#include "ui/WindowLook.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using namespace bindex;

namespace {

// The main window's client size: the list opens about as large as the keyboard.
constexpr QSize OpeningSize = TwipsSize(11040, 5295);
constexpr QSize SmallestSize = TwipsSize(5400, 3000);

enum Column { KeyColumn, BindingColumn, SameAsColumn };

} // namespace

frmBindingList::frmBindingList(
    const LocatedUserIni &userIni, std::function<void(const QString &)> openKeyBinds, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_userIni(userIni)
    , m_openKeyBinds(std::move(openKeyBinds))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("frmBindingList"));
    setWindowTitle(QStringLiteral("Binding List"));
    SetBackColour(this, FormBackColour);
    SetForeColour(this, FormTextColour);
    setFont(InfoFont());
    setSizeGripEnabled(true);
    setMinimumSize(SmallestSize);

    lblFind = new QLabel(QStringLiteral("&Find:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Find"));
    txtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind);

    lstBindings = new QTreeWidget(this);
    lstBindings->setObjectName(QStringLiteral("lstBindings"));
    lstBindings->setAccessibleName(QStringLiteral("Bindings"));
    lstBindings->setHeaderLabels(
        { QStringLiteral("Key"), QStringLiteral("Binding"), QStringLiteral("Same as") });
    lstBindings->setRootIsDecorated(false);
    lstBindings->setItemsExpandable(false);
    lstBindings->setUniformRowHeights(true);
    lstBindings->setAllColumnsShowFocus(true);
    lstBindings->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstBindings->setTextElideMode(Qt::ElideRight);
    QHeaderView *header = lstBindings->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(KeyColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(BindingColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SameAsColumn, QHeaderView::Interactive);
    header->resizeSection(KeyColumn, Px(1800));
    header->resizeSection(SameAsColumn, Px(2700));

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setTextFormat(Qt::PlainText);

    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(Px(120));
    findRow->addWidget(lblFind);
    findRow->addWidget(txtFind, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    layout->setSpacing(Px(120));
    layout->addLayout(findRow);
    layout->addWidget(lstBindings, 1);
    layout->addWidget(lblCount);

    setTabOrder(txtFind, lstBindings);
    txtFind->setFocus();

    txtFind->installEventFilter(this);
    lstBindings->installEventFilter(this);
    connect(txtFind, &QLineEdit::textChanged, this, &frmBindingList::txtFind_Change);
    connect(lstBindings, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { lstBindings_DblClick(item); });

    loadBindingList();
    resize(OpeningSize);
    CentreOnScreen(this);
}

void frmBindingList::loadBindingList()
{
    const QTreeWidgetItem *current = lstBindings->currentItem();
    const QString currentKey = current ? current->text(KeyColumn) : QString();

    m_rows = BindingRows(m_userIni.snapshot());
    lstBindings->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(m_rows.size()));
    for (const BindingRow &row : m_rows) {
        const QString sameAs = SameAsText(row);
        auto *item = new QTreeWidgetItem({ row.keyName, row.line, sameAs });
        item->setToolTip(BindingColumn, PlainToolTip(row.line, this));
        item->setToolTip(SameAsColumn, PlainToolTip(sameAs, this));
        items.append(item);
    }
    lstBindings->addTopLevelItems(items);

    // The key just edited stays chosen, so the player sees what the editor made of it.
    for (QTreeWidgetItem *item : std::as_const(items)) {
        if (!currentKey.isEmpty() && item->text(KeyColumn) == currentKey) {
            lstBindings->setCurrentItem(item);
            break;
        }
    }
    txtFind_Change();
}

void frmBindingList::txtFind_Change()
{
    const QString text = txtFind->text();
    int shown = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool kept = RowMatches(m_rows[i], text);
        lstBindings->topLevelItem(int(i))->setHidden(!kept);
        shown += kept ? 1 : 0;
    }
    QTreeWidgetItem *current = lstBindings->currentItem();
    if (!current || current->isHidden()) {
        if (QTreeWidgetItem *first = FirstShownRow())
            lstBindings->setCurrentItem(first);
        else
            lstBindings->setCurrentItem(nullptr);
    }
    lblCount->setText(BindingCountText(shown, int(m_rows.size())));
}

QTreeWidgetItem *frmBindingList::FirstShownRow() const
{
    for (int i = 0; i < lstBindings->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstBindings->topLevelItem(i);
        if (!item->isHidden())
            return item;
    }
    return nullptr;
}

void frmBindingList::lstBindings_DblClick(QTreeWidgetItem *item)
{
    openRow(item);
}

void frmBindingList::openRow(QTreeWidgetItem *item)
{
    if (!item || item->isHidden() || !m_openKeyBinds)
        return;
    lstBindings->setCurrentItem(item);
    // The editor may save and the list is rebuilt afterwards, so the item is not used again.
    const QString keyName = item->text(KeyColumn);
    const QPointer<frmBindingList> alive(this);
    m_openKeyBinds(keyName);
    if (alive)
        loadBindingList();
}

bool frmBindingList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = IsPlainEnterKey(key);
    if (watched == txtFind) {
        if (enter) {
            openRow(FirstShownRow());
            return true;
        }
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            if (!lstBindings->currentItem())
                lstBindings->setCurrentItem(FirstShownRow());
            lstBindings->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (watched == lstBindings && enter) {
        openRow(lstBindings->currentItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
