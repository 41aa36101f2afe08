#include "ui/frmSelectAction.h"

#include "core/UserIni.h"
#include "core/bindings/Catalogue.h"
#include "core/bindings/KeyboardMap.h"
#include "core/files/FailureReason.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/FormEvents.h"
#include "platform/KeyPress.h"
#include "platform/LimitedTextEdit.h"
#include "platform/ListCombo.h"
#include "platform/Twips.h"
#include "ui/GameRunning.h"
#include "ui/WindowLook.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

using namespace bindex;

namespace {

QStringList Labels(std::span<const QLatin1String> entries)
{
    QStringList labels;
    for (const QLatin1String &entry : entries)
        labels.append(entry);
    return labels;
}

QStringList Labels(std::span<const NumberedEntry> table)
{
    QStringList labels;
    for (const NumberedEntry &entry : table)
        labels.append(entry.label);
    return labels;
}

QStringList Labels(std::span<const VoiceChannel> channels)
{
    QStringList labels;
    for (const VoiceChannel &channel : channels)
        labels.append(channel.label);
    return labels;
}

// The custom text as the player typed or loaded it. toPlainText() would also turn every no-break
// space into a plain one and so change a stored line that is saved again untouched; only the
// text box's own line and paragraph separators become line feeds, which the composer writes as
// spaces.
QString TypedText(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

frmSelectAction::frmSelectAction(LocatedUserIni &userIni, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_userIni(userIni)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("frmSelectAction"));
    setWindowTitle(QStringLiteral("Key Binds"));
    setFont(WindowFont(QStringLiteral("Arial"), 8.25));
    setFixedSize(TwipsSize(4455, 4425));
    SetBackColour(this, FormBackColour);
    SetForeColour(this, FormTextColour);

    buildLists();
    buildTextFields();
    buildButtons();

    QWidget *tabOrder[] = { cboKey, cboActions, cboActions2, cboHand, cboSquad, cboVoice, cboVoice2, cboText,
        txtText, cmdOK, cmdClear, cmdCancel, chkRadio };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    cboKey->setFocus();
    CentreOnScreen(this);

    connect(cboKey, &ListCombo::Click, this, &frmSelectAction::cboKey_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectAction::cmdOK_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSelectAction::cmdClear_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectAction::cmdCancel_Click);
    m_events = new FormEvents(this, { [this] { Form_Activate(); }, {}, {} });
}

void frmSelectAction::buildLists()
{
    // The eight list fields, top to bottom, each with its caption (lblAction_<index>, which names
    // the field for screen readers, as Qt names a combo box by its chosen entry on Linux) and the
    // name a screen reader gives it. The key list starts with its empty entry of its own; every
    // other list gets one.
    struct ListField
    {
        ListCombo *frmSelectAction::*field;
        const char *name;
        int top;
        int width;
        const char *spoken;
        QStringList entries;
        int caption;
        const char *captionText;
    };
    const ListField fields[] = {
        { &frmSelectAction::cboKey, "cboKey", 120, 3255, "Key", Labels(KeyNameList()), 6, "Key:" },
        { &frmSelectAction::cboActions, "cboActions", 600, 3255, "Action #1", Labels(ActionCatalogue()), 0,
            "Action #1:" },
        { &frmSelectAction::cboActions2, "cboActions2", 960, 3255, "Action #2", Labels(ActionCatalogue()), 1,
            "Action #2:" },
        { &frmSelectAction::cboHand, "cboHand", 1320, 3255, "Hand signal", Labels(HandSignals()), 2,
            "Hand:" },
        { &frmSelectAction::cboSquad, "cboSquad", 1680, 3255, "Squad command", Labels(SquadCommands()), 5,
            "Squad:" },
        { &frmSelectAction::cboVoice, "cboVoice", 2040, 2415, "Voice channel", Labels(VoiceChannels()), 4,
            "Voice:" },
        { &frmSelectAction::cboVoice2, "cboVoice2", 2400, 3255, "Voice command", Labels(VoiceCommands()), -1,
            nullptr },
        { &frmSelectAction::cboText, "cboText", 2760, 3255, "Text channel", Labels(TextChannels()), 3,
            "Text:" },
    };
    for (const ListField &f : fields) {
        auto *box = new ListCombo(this);
        // A list's style sheet stops the window's font from passing on to it: the font of a
        // window built around it, or one the desktop gives combo boxes, would leave it in the
        // desktop's. It gets the window's font outright.
        box->setFont(font());
        box->setObjectName(QLatin1String(f.name));
        box->setGeometry(TwipsRect(1080, f.top, f.width, 315));
        box->setAccessibleName(QString::fromLatin1(f.spoken));
        box->setEntries(f.entries, f.field != &frmSelectAction::cboKey);
        this->*f.field = box;
        if (f.caption < 0)
            continue;
        auto *label = new QLabel(QLatin1String(f.captionText), this);
        label->setObjectName(QStringLiteral("lblAction_%1").arg(f.caption));
        label->setGeometry(TwipsRect(120, f.top, 900, 315));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setBuddy(box);
        lblAction[std::size_t(f.caption)] = label;
    }
}

void frmSelectAction::buildTextFields()
{
    chkRadio = new QCheckBox(QStringLiteral("Radio"), this);
    chkRadio->setObjectName(QStringLiteral("chkRadio"));
    // Its caption alone would read like the voice channel of the same name.
    chkRadio->setAccessibleName(QStringLiteral("Return to Radio"));
    chkRadio->setToolTip(QStringLiteral("Check this box to return to Radio"));
    chkRadio->setGeometry(TwipsRect(3600, 2040, 735, 255));
    // A button fills with the Button colour, a light patch on the grey window; the box stands on the
    // window's own grey.
    chkRadio->setBackgroundRole(QPalette::Window);
    chkRadio->setAutoFillBackground(true);

    // A custom text longer than a whole binding line could never be saved.
    txtText = new LimitedTextEdit(MaxBindingLineLength, this);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setAccessibleName(QStringLiteral("Custom text"));
    txtText->setGeometry(TwipsRect(1080, 3120, 3255, 645));
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab walks on to the buttons, as in every other field; the text is a chat line, not a document.
    txtText->setTabChangesFocus(true);
}

void frmSelectAction::buildButtons()
{
    const struct
    {
        QPushButton *frmSelectAction::*field;
        const char *caption;
        const char *name;
        int left;
    } buttons[] = {
        { &frmSelectAction::cmdOK, "&OK", "cmdOK", 1560 },
        { &frmSelectAction::cmdClear, "C&lear", "cmdClear", 2520 },
        { &frmSelectAction::cmdCancel, "&Cancel", "cmdCancel", 3480 },
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QLatin1String(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(TwipsRect(b.left, 3960, 855, 375));
        // No default button: Enter in a list must not save the binding. An auto-default button
        // would become the default once it had the focus and stay so, so Enter presses only the
        // focused button (keyPressEvent). Escape still cancels (QDialog::reject closes).
        button->setAutoDefault(false);
        this->*b.field = button;
    }
}

frmSelectAction::frmSelectAction(LocatedUserIni &userIni, const QString &keyName, QWidget *parent)
    : frmSelectAction(userIni, parent)
{
    cboKey->setText(keyName);
}

void frmSelectAction::keyPressEvent(QKeyEvent *event)
{
    if (IsEnterKey(event)) {
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused && focused->isEnabled())
            focused->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSelectAction::Form_Activate()
{
    // The window becomes active again each time a message box it showed goes away, or the player
    // comes back from another program; loading then would throw away what they were composing.
    // The check and the load belong to the opening only.
    if (m_activated)
        return;
    m_activated = true;
    if (!m_userIni.check()) {
        close();
        return;
    }
    LoadKeyBinds();
}

void frmSelectAction::cboKey_Click()
{
    LoadKeyBinds();
}

void frmSelectAction::LoadKeyBinds()
{
    ListCombo *const lists[] = { cboActions, cboActions2, cboHand, cboSquad, cboVoice, cboVoice2, cboText };
    for (ListCombo *list : lists)
        list->setListIndex(0);
    txtText->setPlainText(QString());

    // Whatever ends the load, OK compares the fields with what it left in them.
    struct RememberLoad
    {
        frmSelectAction *editor;
        ~RememberLoad() { editor->m_loadedFields = editor->Fields(); }
    } rememberLoad { this };

    // One reading gives the line as the reader sees it, cut as ReadIniValue cuts it, and the
    // whole value, from which the commands the lists cannot show are kept.
    const StoredBindings stored = m_userIni.bindings();
    const QString line = stored.line(cboKey->text());
    m_storedLine = line.isEmpty() ? QString() : stored.wholeLine(cboKey->text());
    if (line.isEmpty())
        return;
    const EditorFields read = ReadBindingLine(line, chkRadio->isChecked());

    // Fields are set in the order they stand in the window; a field that fails ends the load and
    // the ones before it keep what they were given.
    auto choose = [](ListCombo *list, const QString &text) {
        if (list->setText(text))
            return true;
        MsgBox(EntryNotInListMessage(text, list->objectName()), MessageStyle::Critical, ErrorTitle);
        return false;
    };
    if (!choose(cboActions, read.cboActions) || !choose(cboActions2, read.cboActions2)
        || !choose(cboHand, read.cboHand) || !choose(cboSquad, read.cboSquad)
        || !choose(cboVoice, read.cboVoice) || !choose(cboVoice2, read.cboVoice2))
        return;
    chkRadio->setChecked(read.chkRadio);
    if (!choose(cboText, read.cboText))
        return;
    txtText->setPlainText(read.txtText);
}

EditorFields frmSelectAction::Fields() const
{
    EditorFields fields;
    fields.cboKey = cboKey->text();
    fields.cboActions = cboActions->text();
    fields.cboActions2 = cboActions2->text();
    fields.cboHand = cboHand->text();
    fields.cboSquad = cboSquad->text();
    fields.cboVoice = cboVoice->text();
    fields.cboVoice2 = cboVoice2->text();
    fields.chkRadio = chkRadio->isChecked();
    fields.cboText = cboText->text();
    fields.txtText = TypedText(txtText);
    return fields;
}

void frmSelectAction::cmdOK_Click()
{
    const EditorFields fields = Fields();
    // Untouched fields would compose the stored line only as far as the lists can show it; the
    // stored line stays byte for byte instead.
    if (!fields.cboKey.isEmpty() && m_loadedFields && fields == *m_loadedFields) {
        close();
        return;
    }
    if (const auto failure = CheckEditorFields(fields, m_userIni.encoding())) {
        MsgBox(failure->message, failure->style, ErrorTitle);
        if (!failure->focusField.isEmpty()) {
            if (auto *field = findChild<QWidget *>(failure->focusField))
                field->setFocus();
        }
        return;
    }
    QString line = ComposeBindingLine(fields);
    if (!askAboutKeptSegments(fields.cboKey, line))
        return;
    // Declined, the editor stays as it is, as after a save that failed.
    if (!ConfirmUserIniWrite(m_userIni.path(), UserIniChange::Binding))
        return;
    FailureReason why;
    if (!m_userIni.saveBinding(fields.cboKey, line, &why)) {
        // The fields stay as they are, so the player can try again or cancel knowingly.
        MsgBox(WithReason(m_userIni.saveFailedMessage(), why), MessageStyle::Critical, ErrorTitle);
        return;
    }
    close();
}

bool frmSelectAction::askAboutKeptSegments(const QString &key, QString &line) const
{
    const QStringList kept = m_loadedFields && m_loadedFields->cboKey == key
        ? KeptSegments(m_storedLine, *m_loadedFields)
        : QStringList();
    if (kept.isEmpty())
        return true;
    // Keeping them must give a line that reads back whole; where it cannot, Yes is not offered,
    // and Enter goes back to the editor rather than drop them.
    if (!KeptSegmentsFit(line, kept)) {
        return QuestionBox(CannotKeepSegmentsQuestion(key, kept), QuestionButtons::OkCancel, Answer::Cancel,
                   ProgramTitle)
            == Answer::Ok;
    }
    switch (QuestionBox(
        KeepSegmentsQuestion(key, kept), QuestionButtons::YesNoCancel, Answer::Yes, ProgramTitle)) {
    case Answer::Yes:
        line = LineWithKeptSegments(line, kept);
        return true;
    case Answer::No:
        return true;
    case Answer::Ok:
    case Answer::Cancel:
        break;
    }
    return false;
}

void frmSelectAction::cmdClear_Click()
{
    ListCombo *const lists[] = { cboActions, cboActions2, cboHand, cboSquad, cboVoice, cboVoice2, cboText };
    for (ListCombo *list : lists) {
        if (!list->text().isEmpty())
            list->setListIndex(0);
    }
    if (!txtText->toPlainText().isEmpty())
        txtText->setPlainText(QString());
}

void frmSelectAction::cmdCancel_Click()
{
    close();
}
