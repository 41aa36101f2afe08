#include "platform/ListCombo.h"

#include <QSignalBlocker>

namespace bindex {

ListCombo::ListCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    // Long lists (146 key names) stay usable without scrolling one line at a time, and open 16 rows
    // high under every style: styles that open the list as a menu around the chosen entry (Fusion,
    // GTK, macOS) ignore the row limit and fill the screen unless told to open a plain list.
    setMaxVisibleItems(16);
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // activated() covers every choice the user makes, by mouse or keyboard, including choosing
    // the entry that was already chosen.
    connect(this, &QComboBox::activated, this, &ListCombo::Click);
}

void ListCombo::setEntries(const QStringList &entries, bool emptyEntryFirst)
{
    const QSignalBlocker quiet(this);
    clear();
    if (emptyEntryFirst)
        addItem(QString());
    addItems(entries);
    // QComboBox chooses its first entry on its own when it is filled; a fresh list has none.
    setCurrentIndex(-1);
}

void ListCombo::setEntries(std::span<const QLatin1String> entries, bool emptyEntryFirst)
{
    QStringList list;
    list.reserve(qsizetype(entries.size()));
    for (const QLatin1String entry : entries)
        list.append(entry);
    setEntries(list, emptyEntryFirst);
}

QString ListCombo::text() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

bool ListCombo::setText(const QString &text)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return true;
        }
    }
    return false;
}

void ListCombo::setListIndex(int index)
{
    setCurrentIndex(index);
    emit Click();
}

} // namespace bindex
