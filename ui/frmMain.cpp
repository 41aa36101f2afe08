#include "ui/frmMain.h"

#include "core/UserIni.h"
#include "core/bindings/KeyCodes.h"
#include "core/bindings/KeyboardMap.h"
#include "core/bindings/KeyboardRefresh.h"
#include "core/files/Restore.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/FormEvents.h"
#include "platform/Twips.h"
#include "ui/ClickLabel.h"
#include "ui/Links.h"
#include "ui/MainWindowLabels.h"
#include "ui/WindowLook.h"
#include "ui/frmAbout.h"
#include "ui/frmBackup.h"
#include "ui/frmBindingList.h"
#include "ui/frmFile.h"
#include "ui/frmLinks.h"
#include "ui/frmRestore.h"
#include "ui/frmSelectAction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QToolTip>

#include <utility>

namespace {

const QString WelcomeText = QStringLiteral(
    "Welcome to the Bindex program. Click on the key of your choice to change its binds. If you wish to "
    "change other controls that do not appear on this screen go to the File menu and select Key Binds. To "
    "make a backup of your user.ini file before changing its binds, go to the File menu and select "
    "Backup. If you have manually changed your key binds or used another key binding utility whilst this "
    "program has been open, you can click Refresh in the main menu to refresh your view of the on screen "
    "keyboard.");

const QString NotLocatedText
    = QStringLiteral("The user.ini file has not yet been located. Go to the File menu and "
                     "click Path to locate your user.ini file.");
const QString LocatedText
    = QStringLiteral("The path of your user.ini file that is used for your key binds is at ");

// A refresh may recolour every key. Each clickable key carries both key state colours in its
// palette, so a refresh only chooses the role to fill with, which is far cheaper than a palette
// change per key.
constexpr QPalette::ColorRole NoActionRole = QPalette::Window;
constexpr QPalette::ColorRole ActionRole = QPalette::Base;

void PrepareKeyColours(QWidget *key)
{
    QPalette palette = key->palette();
    palette.setColor(NoActionRole, bindex::BgrColour(bindex::NoActionColour));
    palette.setColor(ActionRole, bindex::BgrColour(bindex::ActionColour));
    key->setPalette(palette);
    key->setBackgroundRole(NoActionRole);
    // Left to itself the caption would follow the fill role and be drawn in the Text colour on
    // the action colour; it keeps its one colour on either fill.
    key->setForegroundRole(QPalette::WindowText);
    key->setAutoFillBackground(true);
}

void SetKeyColour(QWidget *key, std::uint32_t colour)
{
    const QPalette::ColorRole role = colour == bindex::ActionColour ? ActionRole : NoActionRole;
    if (key->backgroundRole() != role)
        key->setBackgroundRole(role);
}

// The window's labels wrap their captions within their width.
bindex::ClickLabel *NewLabel(
    QWidget *client, bindex::ClickLabel::Border border = bindex::ClickLabel::Border::None)
{
    auto *label = new bindex::ClickLabel(client, border);
    label->setWordWrap(true);
    return label;
}

// Puts a control of the client area where the layout has it, under its name.
void Place(QWidget *control, const char *name, QRect place)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
}

QString Name(QLatin1String name)
{
    return QString(name);
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
    , m_userIni(bindex::SettingsFile)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Bindex v") + bindex::ProgramVersion());
    // A fixed window: minimize and close, no maximize button, no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(bindex::TwipsSize(11040, 5295));
    client->setFont(bindex::WindowFont(QStringLiteral("Arial"), 8.25));
    bindex::SetBackColour(client, bindex::FormBackColour);
    setCentralWidget(client);

    buildWelcome(client);
    buildKeyboard(client);
    buildLegend(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    bindex::CentreOnScreen(this);

    m_events = new bindex::FormEvents(
        this, { [this] { Form_Activate(); }, [this] { RefreshKeyboard(); }, [this] { Form_Unload(); } });
    // A key goes to whichever widget has the focus, the menu bar included; only the application
    // sees every one before it arrives.
    qApp->installEventFilter(this);
}

void frmMain::buildWelcome(QWidget *client)
{
    lblMain = NewLabel(client);
    Place(lblMain, "lblMain", bindex::TwipsRect(120, 120, 9375, 855));
    lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMain->setText(WelcomeText);
    bindex::SetForeColour(lblMain, bindex::FormTextColour);

    imgAA = NewLabel(client);
    Place(imgAA, "imgAA", bindex::TwipsRect(9600, 120, 1350, 1230));
    imgAA->setToolTip(bindex::SiteAddress(bindex::Site::AmericasArmy));
    imgAA->setCursor(bindex::CrosshairCursor());
    imgAA->setAccessibleName(QStringLiteral("America's Army web site"));
    bindex::ShowPicture(imgAA, QStringLiteral(":/emblem.svg"));
    connect(imgAA, &bindex::ClickLabel::Click, this, &frmMain::imgAA_Click);

    lblAA = NewLabel(client);
    Place(lblAA, "lblAA", bindex::TwipsRect(9600, 1320, 1335, 255));
    lblAA->setText(bindex::SiteAddress(bindex::Site::AmericasArmy));
    connect(lblAA, &bindex::ClickLabel::Click, this, &frmMain::lblAA_Click);
    lblAA->setVisible(false);
}

void frmMain::buildLegend(QWidget *client)
{
    lblError = new bindex::StatusLine(client);
    Place(lblError, "lblError", bindex::TwipsRect(120, 4080, 10815, 255));
    lblError->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblError->setText(NotLocatedText);

    Shape1 = new QFrame(client);
    Place(Shape1, "Shape1", bindex::TwipsRect(120, 4440, 10815, 735));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    bindex::SetForeColour(Shape1, bindex::FormTextColour);

    // The three key state colours, each a framed sample and the words beside it.
    const struct
    {
        QLabel *frmMain::*sample;
        const char *sampleName;
        int sampleLeft;
        const char *spoken;
        std::uint32_t colour;
        QLabel *frmMain::*text;
        const char *textName;
        int textLeft;
        const char *words;
    } rows[] = {
        { &frmMain::lblNoAction, "lblNoAction", 240, "No action colour", bindex::NoActionColour,
            &frmMain::lblColorNothing, "lblColorNothing", 960,
            "This key colour means that there are no actions set to it." },
        { &frmMain::lblAction, "lblAction", 3960, "Action colour", bindex::ActionColour,
            &frmMain::lblColorAction, "lblColorAction", 4680,
            "This key colour indicates that the key has an existing action." },
        { &frmMain::lblUnusableKey, "lblUnusableKey", 7560, "Unusable key colour", bindex::UnusableColour,
            &frmMain::lblColorUnused, "lblColorUnused", 8280,
            "This key colour indicates that the key is unusable for any actions." },
    };
    for (const auto &row : rows) {
        QLabel *sample = NewLabel(client, bindex::ClickLabel::Border::Single);
        Place(sample, row.sampleName, bindex::TwipsRect(row.sampleLeft, 4560, 615, 495));
        sample->setAccessibleName(QLatin1String(row.spoken));
        bindex::SetBackColour(sample, row.colour);
        this->*row.sample = sample;
        QLabel *text = NewLabel(client);
        Place(text, row.textName, bindex::TwipsRect(row.textLeft, 4560, 2535, 495));
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setText(QLatin1String(row.words));
        bindex::SetForeColour(text, bindex::FormTextColour);
        this->*row.text = text;
    }
}

void frmMain::buildKeyboard(QWidget *client)
{
    const QFont narrow = bindex::WindowFont(QStringLiteral("Arial Narrow"), 8.25);
    const auto map = bindex::KeyboardMap();
    m_keyLabels.reserve(map.size());
    for (const bindex::KeyLabel &key : map) {
        auto *label = new bindex::KeyPicture(client);
        label->setObjectName(Name(key.control));
        label->setGeometry(bindex::TwipsRect(key.left, key.top, key.width, key.height));
        label->setAccessibleName(bindex::KeyAccessibleName(key));
        if (key.usable()) {
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setText(Name(key.caption));
            bindex::SetForeColour(label, bindex::UnusableColour);
            PrepareKeyColours(label);
            label->setCursor(bindex::CrosshairCursor());
            connect(label, &bindex::ClickLabel::Click, this, [this, &key] { keyLabel_Click(key); });
            if (key.control == QLatin1String("lblPrt"))
                label->setFont(narrow);
        } else {
            bindex::SetBackColour(label, bindex::UnusableColour);
        }
        m_keyLabels.push_back(label);
    }

    // The symbols lie on the unusable keys, so they come after them.
    const struct
    {
        QRect place;
        const char *picture;
    } symbols[3] = {
        { bindex::TwipsRect(1080, 3600, 240, 195), ":/windows-key.svg" },
        { bindex::TwipsRect(5520, 3600, 240, 195), ":/windows-key.svg" },
        { bindex::TwipsRect(6240, 3600, 165, 195), ":/menu-key.svg" },
    };
    for (int i = 0; i < 3; ++i) {
        imgWindows[i] = new QLabel(client);
        imgWindows[i]->setObjectName(QStringLiteral("imgWindows_%1").arg(i));
        imgWindows[i]->setGeometry(symbols[i].place);
        // The key under it says what it is.
        imgWindows[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        bindex::ShowPicture(imgWindows[i], QLatin1String(symbols[i].picture));
    }
}

namespace {

// When a command of the menus may be chosen.
enum class Enabled {
    Always,
    // While user.ini is located.
    Located,
    // While there is a place where user.ini belongs, even without a user.ini there.
    RestoreAvailable,
};

// The menus' commands in their order; a row without a caption is a separator. A new command is a
// new row: its member, name, caption, handler and when it may be chosen.
struct MenuCommand
{
    QMenu *frmMain::*menu;
    QAction *frmMain::*action;
    const char *name;
    const char *caption;
    void (frmMain::*handler)();
    Enabled enabled;
};

const MenuCommand MenuCommands[] = {
    { &frmMain::mnuFile, &frmMain::mnuFilePath, "mnuFilePath", "&Path", &frmMain::mnuFilePath_Click,
        Enabled::Always },
    { &frmMain::mnuFile, &frmMain::mnuFileBackup, "mnuFileBackup", "&Backup", &frmMain::mnuFileBackup_Click,
        Enabled::Located },
    { &frmMain::mnuFile, &frmMain::mnuFileRestore, "mnuFileRestore", "Res&tore",
        &frmMain::mnuFileRestore_Click, Enabled::RestoreAvailable },
    { &frmMain::mnuFile, &frmMain::mnuFileKeyBinds, "mnuFileKeyBinds", "&Key Binds",
        &frmMain::mnuFileKeyBinds_Click, Enabled::Located },
    { &frmMain::mnuFile, &frmMain::mnuFileBindingList, "mnuFileBindingList", "Binding &List",
        &frmMain::mnuFileBindingList_Click, Enabled::Located },
    { &frmMain::mnuFile, &frmMain::mnuFileRefresh, "mnuFileRefresh", "&Refresh",
        &frmMain::mnuFileRefresh_Click, Enabled::Located },
    { &frmMain::mnuFile, &frmMain::mnuFileSep, "mnuFileSep", nullptr, nullptr, Enabled::Always },
    { &frmMain::mnuFile, &frmMain::mnuFileExit, "mnuFileExit", "E&xit", &frmMain::mnuFileExit_Click,
        Enabled::Always },
    { &frmMain::mnuHelp, &frmMain::mnuAboutLinks, "mnuAboutLinks", "&Links", &frmMain::mnuAboutLinks_Click,
        Enabled::Always },
    { &frmMain::mnuHelp, &frmMain::mnuAboutSep, "mnuAboutSep", nullptr, nullptr, Enabled::Always },
    { &frmMain::mnuHelp, &frmMain::mnuAbout, "mnuAbout", "&About", &frmMain::mnuAbout_Click,
        Enabled::Always },
};

} // namespace

void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    for (const MenuCommand &command : MenuCommands) {
        QMenu *menu = this->*command.menu;
        QAction *action
            = command.caption ? menu->addAction(QLatin1String(command.caption)) : menu->addSeparator();
        action->setObjectName(QLatin1String(command.name));
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
        this->*command.action = action;
    }
    // Until the first activation nothing is located, and the commands say so.
    enableCommands(false, false);
}

void frmMain::enableCommands(bool located, bool restoreAvailable)
{
    for (const MenuCommand &command : MenuCommands) {
        const bool enabled = command.enabled == Enabled::Always
            || (command.enabled == Enabled::Located && located)
            || (command.enabled == Enabled::RestoreAvailable && restoreAvailable);
        (this->*command.action)->setEnabled(enabled);
    }
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Not every window manager hands the focus to a window when it is shown, and without one
    // nothing does; the window must not wait for an activation that may never come. When it
    // does come, the handlers run once more, which costs one reading of the files.
    if (!event->spontaneous())
        m_events->runActivate();
}

QLabel *frmMain::keyLabel(QLatin1String control) const
{
    const auto map = bindex::KeyboardMap();
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i].control == control)
            return m_keyLabels[i];
    }
    return nullptr;
}

void frmMain::openUserIni(const QString &path)
{
    if (const QString problem = m_userIni.openForThisRun(path); !problem.isEmpty())
        bindex::MsgBox(problem, bindex::MessageStyle::Critical, bindex::ErrorTitle);
    // Shown already, the window shows the file now; otherwise its showing does.
    if (isVisible()) {
        Form_Activate();
        RefreshKeyboard();
    }
}

void frmMain::Form_Activate()
{
    const bool located = m_userIni.check();
    if (located)
        lblError->setStatus(LocatedText + m_userIni.path(), LocatedText);
    else
        lblError->setStatus(NotLocatedText, QString());
    // A missing user.ini is what a restore is for: it needs only the place where user.ini belongs.
    enableCommands(located, bindex::RestoreAvailable(m_userIni.path()));
}

void frmMain::RefreshKeyboard()
{
    for (const bindex::FixedColour &fixed : bindex::FixedColours()) {
        QWidget *label = nullptr;
        if (fixed.control == QLatin1String("lblNoAction"))
            label = lblNoAction;
        else if (fixed.control == QLatin1String("lblAction"))
            label = lblAction;
        else if (fixed.control == QLatin1String("lblUnusableKey"))
            label = lblUnusableKey;
        else
            label = keyLabel(fixed.control);
        if (label)
            bindex::SetBackColour(label, fixed.colour);
    }

    const auto map = bindex::KeyboardMap();
    for (const bindex::KeyPaint &paint : bindex::KeyboardPaints(m_userIni.snapshot())) {
        QLabel *label = m_keyLabels[std::size_t(paint.label - map.data())];
        SetKeyColour(label, paint.colour);
        if (label->toolTip() != paint.toolTip)
            label->setToolTip(paint.toolTip);
        const QString description = bindex::KeyDescription(paint.toolTip);
        if (label->accessibleDescription() != description)
            label->setAccessibleDescription(description);
    }
}

void frmMain::Form_Unload()
{
    bindex::EndProgram();
}

void frmMain::keyLabel_Click(const bindex::KeyLabel &key)
{
    openKeyBinds(Name(key.keyName));
}

void frmMain::openKeyBinds(const QString &keyName)
{
    if (!mnuFileKeyBinds->isEnabled())
        return;
    runModal(new frmSelectAction(m_userIni, keyName, this));
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        if (!Form_KeyDown(static_cast<QKeyEvent *>(event)))
            return false;
        // Taken, the key must not go on to the widgets around the one it was sent to.
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Form_KeyDown(const QKeyEvent *event)
{
    // An open menu, or the menu bar walked by the keyboard after Alt, has the keys to itself; Alt
    // and what is pressed with it open the menus by their access keys.
    if (!isActiveWindow() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    // The menu bar keeps the focus after the keyboard has left it when nothing else could take
    // it, as here; it has the keys only while one of its menus is highlighted.
    if (menuBar()->hasFocus() && menuBar()->activeAction())
        return false;
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_AltGr
        || event->modifiers().testFlag(Qt::AltModifier))
        return false;
    // Not located: a key does what a click does then, nothing.
    if (!mnuFileKeyBinds->isEnabled())
        return false;
    // A key held down repeats; it has opened its editor once already.
    if (event->isAutoRepeat())
        return true;
    const QLatin1String keyName = bindex::KeyNameForKeyPress(
        { event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey() });
    if (keyName.isEmpty()) {
        bindex::Beep();
        return true;
    }
    openKeyBinds(Name(keyName));
    return true;
}

void frmMain::runModal(QDialog *window)
{
    m_events->watchChildWindow(window);
    window->exec();
}

void frmMain::lblAA_Click()
{
    bindex::OpenLink(lblAA->text());
}

void frmMain::imgAA_Click()
{
    lblAA_Click();
}

void frmMain::mnuFilePath_Click()
{
    m_events->watchChildWindow(frmFile::ShowModeless(this));
}

void frmMain::mnuFileBackup_Click()
{
    runModal(new frmBackup(m_userIni, this));
}

void frmMain::mnuFileRestore_Click()
{
    runModal(new frmRestore(m_userIni, this));
}

void frmMain::mnuFileKeyBinds_Click()
{
    runModal(new frmSelectAction(m_userIni, this));
}

void frmMain::mnuFileBindingList_Click()
{
    runModal(new frmBindingList(
        m_userIni, [this](const QString &keyName) { openKeyBinds(keyName); }, this));
}

void frmMain::mnuFileRefresh_Click()
{
    Form_Activate();
    RefreshKeyboard();
}

void frmMain::mnuFileExit_Click()
{
    bindex::EndProgram();
}

void frmMain::mnuAboutLinks_Click()
{
    runModal(new frmLinks(this));
}

void frmMain::mnuAbout_Click()
{
    runModal(new frmAbout(this));
}
