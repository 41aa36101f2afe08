#include "ui/frmMain.h"

#include "core/KeyboardMap.h"
#include "core/KeyboardRefresh.h"
#include "core/UserIni.h"
#include "core/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Cursor.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/FormEvents.h"
#include "platform/Twips.h"
#include "ui/Links.h"
#include "ui/frmAbout.h"
#include "ui/frmBackup.h"
#include "ui/frmFile.h"
#include "ui/frmLinks.h"
#include "ui/frmSelectAction.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QToolTip>

#include <functional>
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

constexpr std::uint32_t FormBackColour = 0x00808080;
constexpr std::uint32_t LegendTextColour = 0x00000000;

// A binding line as a tooltip, character for character: blanks become no-break spaces, which rich
// text neither folds together nor breaks at, and word joiners hold each command together, so that
// a long line wraps only after a "|".
QString BindingToolTip(const QString &line)
{
    const QChar noBreakSpace(0x00A0), wordJoiner(0x2060);
    QString html = QStringLiteral("<p>");
    const QStringList commands = line.split(QLatin1Char('|'));
    for (qsizetype c = 0; c < commands.size(); ++c) {
        if (c > 0)
            html += QLatin1Char('|');
        const QString &command = commands[c];
        for (qsizetype i = 0; i < command.size(); ++i) {
            if (i > 0)
                html += wordJoiner;
            const QChar ch = command[i];
            html += ch == QLatin1Char(' ') ? QString(noBreakSpace) : QString(ch).toHtmlEscaped();
        }
    }
    return html + QStringLiteral("</p>");
}

// A label as the window's designs draw them: text wrapped within its width, optionally a single
// black border, a Click on release of the left button over it, and a caption and tooltip shown as
// the plain text they hold. Binding lines are typed by players and may contain "<", and the status
// line shows a path as stored, which may hold "<" or "&lt;"; shown as rich text, a line such as
// "Say <b>go</b>" would not read as what is stored.
class FormLabel : public QLabel
{
public:
    FormLabel(QWidget *parent, bool border)
        : QLabel(parent)
        , border(border)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        if (border)
            setContentsMargins(1, 1, 1, 1);
    }

    std::function<void()> click;
    // The tooltip is a binding line, shown exactly; see BindingToolTip.
    bool bindingToolTip = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (border) {
            QPainter painter(this);
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (click) {
            pressed = event->button() == Qt::LeftButton;
            event->accept();
        } else {
            QLabel::mousePressEvent(event);
        }
    }

    // The second press of a double click: the first click has done its work, and the game's site
    // opened twice helps nobody.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (click) {
            pressed = false;
            event->accept();
        } else {
            QLabel::mouseDoubleClickEvent(event);
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool wasPressed = std::exchange(pressed, false);
        if (click && wasPressed && event->button() == Qt::LeftButton
            && rect().contains(event->position().toPoint())) {
            event->accept();
            // The handler may open a modal window; keep a copy in case this label goes meanwhile.
            const auto handler = click;
            handler();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const QString text = toolTip();
            if (text.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                    bindingToolTip ? BindingToolTip(text)
                                   : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                    this);
            }
            return true;
        }
        return QLabel::event(event);
    }

private:
    bool border;
    bool pressed = false;
};

// The status line: one line, whose text stays the whole sentence (what screen readers read), while
// the painting keeps the sentence's start and cuts a path too long for the line in its middle; the
// tooltip then shows it whole.
class StatusLine : public FormLabel
{
public:
    explicit StatusLine(QWidget *parent)
        : FormLabel(parent, false)
    {
        setWordWrap(false);
    }

    // `text` is shown from its start; what follows `keptStart` gives way when the line is too short.
    void setStatus(const QString &text, const QString &keptStart)
    {
        kept = text.startsWith(keptStart) ? keptStart.size() : 0;
        setText(text);
        setToolTip(fits() ? QString() : text);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (fits()) {
            FormLabel::paintEvent(event);
            return;
        }
        const QFontMetrics metrics = fontMetrics();
        const QString start = text().left(kept);
        const int room = contentsRect().width() - metrics.horizontalAdvance(start);
        const QString shown = start + metrics.elidedText(text().mid(kept), Qt::ElideMiddle, qMax(room, 0));
        QPainter painter(this);
        style()->drawItemText(
            &painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }

private:
    bool fits() const { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); }

    qsizetype kept = 0;
};

void SetBackColour(QWidget *widget, std::uint32_t colour)
{
    const QColor color = bindex::VbColor(colour);
    if (widget->autoFillBackground() && widget->backgroundRole() == QPalette::Window
        && widget->palette().color(QPalette::Window) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// A refresh may recolour every key. Each clickable key carries both key state colours in its
// palette, so a refresh only chooses the role to fill with, which is far cheaper than a palette
// change per key.
constexpr QPalette::ColorRole NoActionRole = QPalette::Window;
constexpr QPalette::ColorRole ActionRole = QPalette::Base;

void PrepareKeyColours(QWidget *key)
{
    QPalette palette = key->palette();
    palette.setColor(NoActionRole, bindex::VbColor(bindex::NoActionColour));
    palette.setColor(ActionRole, bindex::VbColor(bindex::ActionColour));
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

void SetForeColour(QWidget *widget, std::uint32_t colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, bindex::VbColor(colour));
    widget->setPalette(palette);
}

// The picture stretched to fit the control with its proportions kept. A missing picture leaves the
// control empty.
void LoadPicture(QLabel *image, const QString &resource)
{
    if (!QFile::exists(resource))
        return;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return;
    const qreal ratio = image->devicePixelRatioF();
    QPixmap pixmap(image->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSizeF picture = renderer.defaultSize();
    if (picture.isEmpty())
        picture = image->size();
    picture.scale(image->size(), Qt::KeepAspectRatio);
    const QPointF corner((image->width() - picture.width()) / 2, (image->height() - picture.height()) / 2);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(corner, picture));
    painter.end();
    image->setPixmap(pixmap);
}

QString Name(QLatin1String name)
{
    return QString(name);
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Bindex v1.0.0"));
    // A fixed window: minimize and close, no maximize button, no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(bindex::TwipsSize(11040, 5295));
    client->setFont(bindex::WindowFont(QStringLiteral("Arial"), 8.25));
    SetBackColour(client, FormBackColour);
    setCentralWidget(client);

    auto place = [client](QWidget *control, const char *name, QRect rect) {
        control->setParent(client);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(rect);
    };

    lblMain = new FormLabel(client, false);
    place(lblMain, "lblMain", bindex::TwipsRect(120, 120, 9375, 855));
    lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMain->setText(WelcomeText);
    SetForeColour(lblMain, LegendTextColour);

    auto *aa = new FormLabel(client, false);
    imgAA = aa;
    place(imgAA, "imgAA", bindex::TwipsRect(9600, 120, 1350, 1230));
    imgAA->setToolTip(bindex::SiteAddress(bindex::Site::AmericasArmy));
    imgAA->setCursor(bindex::CrosshairCursor());
    imgAA->setAccessibleName(QStringLiteral("America's Army web site"));
    LoadPicture(imgAA, QStringLiteral(":/emblem.svg"));
    aa->click = [this] { imgAA_Click(); };

    auto *aaLink = new FormLabel(client, false);
    lblAA = aaLink;
    place(lblAA, "lblAA", bindex::TwipsRect(9600, 1320, 1335, 255));
    lblAA->setText(bindex::SiteAddress(bindex::Site::AmericasArmy));
    aaLink->click = [this] { lblAA_Click(); };
    lblAA->setVisible(false);

    buildKeyboard(client);

    lblError = new StatusLine(client);
    place(lblError, "lblError", bindex::TwipsRect(120, 4080, 10815, 255));
    lblError->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblError->setText(NotLocatedText);

    Shape1 = new QFrame(client);
    place(Shape1, "Shape1", bindex::TwipsRect(120, 4440, 10815, 735));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    SetForeColour(Shape1, LegendTextColour);

    auto legendSample = [&](const char *name, int left) {
        QLabel *sample = new FormLabel(client, true);
        place(sample, name, bindex::TwipsRect(left, 4560, 615, 495));
        return sample;
    };
    auto legendText = [&](const char *name, int left, const QString &text) {
        QLabel *label = new FormLabel(client, false);
        place(label, name, bindex::TwipsRect(left, 4560, 2535, 495));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(text);
        SetForeColour(label, LegendTextColour);
        return label;
    };
    lblNoAction = legendSample("lblNoAction", 240);
    SetBackColour(lblNoAction, bindex::NoActionColour);
    lblColorNothing = legendText(
        "lblColorNothing", 960, QStringLiteral("This key colour means that there are no actions set to it."));
    lblAction = legendSample("lblAction", 3960);
    SetBackColour(lblAction, bindex::ActionColour);
    lblColorAction = legendText("lblColorAction", 4680,
        QStringLiteral("This key colour indicates that the key has an existing action."));
    lblUnusableKey = legendSample("lblUnusableKey", 7560);
    SetBackColour(lblUnusableKey, bindex::UnusableColour);
    lblColorUnused = legendText("lblColorUnused", 8280,
        QStringLiteral("This key colour indicates that the key is unusable for any actions."));

    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    events = new bindex::FormEvents(
        this, { [this] { Form_Activate(); }, [this] { RefreshKeyboard(); }, [this] { Form_Unload(); } });
}

void frmMain::buildKeyboard(QWidget *client)
{
    const QFont narrow = bindex::WindowFont(QStringLiteral("Arial Narrow"), 8.25);
    const auto map = bindex::KeyboardMap();
    keyLabels.reserve(map.size());
    for (const bindex::KeyLabel &key : map) {
        auto *label = new FormLabel(client, true);
        label->setObjectName(Name(key.control));
        label->setGeometry(bindex::TwipsRect(key.left, key.top, key.width, key.height));
        label->setAccessibleName(bindex::KeyAccessibleName(key));
        if (key.usable()) {
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setText(Name(key.caption));
            SetForeColour(label, bindex::UnusableColour);
            PrepareKeyColours(label);
            label->setCursor(bindex::CrosshairCursor());
            label->click = [this, &key] { keyLabel_Click(key); };
            label->bindingToolTip = true;
            if (key.control == QLatin1String("lblPrt"))
                label->setFont(narrow);
        } else {
            SetBackColour(label, bindex::UnusableColour);
        }
        keyLabels.push_back(label);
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
        LoadPicture(imgWindows[i], QLatin1String(symbols[i].picture));
    }
}

void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (frmMain::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [](QMenu *menu, const char *name) {
        QAction *action = menu->addSeparator();
        action->setObjectName(QLatin1String(name));
        return action;
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFilePath = item(mnuFile, "mnuFilePath", QStringLiteral("&Path"), &frmMain::mnuFilePath_Click);
    mnuFileBackup = item(mnuFile, "mnuFileBackup", QStringLiteral("&Backup"), &frmMain::mnuFileBackup_Click);
    mnuFileKeyBinds
        = item(mnuFile, "mnuFileKeyBinds", QStringLiteral("&Key Binds"), &frmMain::mnuFileKeyBinds_Click);
    mnuFileRefresh
        = item(mnuFile, "mnuFileRefresh", QStringLiteral("&Refresh"), &frmMain::mnuFileRefresh_Click);
    mnuFileSep = separator(mnuFile, "mnuFileSep");
    mnuFileExit = item(mnuFile, "mnuFileExit", QStringLiteral("E&xit"), &frmMain::mnuFileExit_Click);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAboutLinks = item(mnuHelp, "mnuAboutLinks", QStringLiteral("&Links"), &frmMain::mnuAboutLinks_Click);
    mnuAboutSep = separator(mnuHelp, "mnuAboutSep");
    mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("&About"), &frmMain::mnuAbout_Click);

    // Until the first activation the window is in the state it was designed in: not located.
    mnuFileBackup->setEnabled(false);
    mnuFileKeyBinds->setEnabled(false);
    mnuFileRefresh->setEnabled(false);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Not every window manager hands the focus to a window when it is shown, and without one
    // nothing does; the window must not wait for an activation that may never come. When it
    // does come, the handlers run once more, which costs one reading of the files.
    if (!event->spontaneous())
        events->RunActivate();
}

QLabel *frmMain::keyLabel(QLatin1String control) const
{
    const auto map = bindex::KeyboardMap();
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i].control == control)
            return keyLabels[i];
    }
    return nullptr;
}

void frmMain::Form_Activate()
{
    if (bindex::RunUserIniCheck()) {
        static_cast<StatusLine *>(lblError)->setStatus(LocatedText + bindex::UserIniPath, LocatedText);
        mnuFilePath->setEnabled(true);
        mnuFileBackup->setEnabled(true);
        mnuFileKeyBinds->setEnabled(true);
        mnuFileRefresh->setEnabled(true);
    } else {
        static_cast<StatusLine *>(lblError)->setStatus(NotLocatedText, QString());
        mnuFilePath->setEnabled(true);
        mnuFileBackup->setEnabled(false);
        mnuFileKeyBinds->setEnabled(false);
        mnuFileRefresh->setEnabled(false);
    }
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
            SetBackColour(label, fixed.colour);
    }

    const auto map = bindex::KeyboardMap();
    const bindex::IniSnapshot userIni = bindex::IniSnapshot::read(bindex::UserIniPath);
    for (const bindex::KeyPaint &paint : bindex::KeyboardPaints(userIni)) {
        QLabel *label = keyLabels[std::size_t(paint.label - map.data())];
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
    if (!mnuFileKeyBinds->isEnabled())
        return;
    auto *editor = new frmSelectAction(this);
    editor->cboKey->setText(Name(key.keyName));
    runModal(editor);
}

void frmMain::runModal(QDialog *window)
{
    events->WatchChildWindow(window);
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
    events->WatchChildWindow(frmFile::ShowModeless(this));
}

void frmMain::mnuFileBackup_Click()
{
    runModal(new frmBackup(this));
}

void frmMain::mnuFileKeyBinds_Click()
{
    runModal(new frmSelectAction(this));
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
