#include "ui/FileDialogForm.h"

#include "core/FileDialogRules.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/KeyPress.h"
#include "platform/Twips.h"
#include "ui/WindowLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bindex {

namespace {

// The layouts place their controls inside this area; it is the window's inner size.
constexpr int FileDialogWidth = 4455;
constexpr int FileDialogHeight = 4440;
constexpr int ButtonTop = 3960;

// A label with black text on a transparent background; the notice wraps.
QLabel *MakeDialogLabel(
    QWidget *parent, const QString &name, const QString &text, const QRect &place, bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setAutoFillBackground(false);
    SetForeColour(label, FormTextColour);
    return label;
}

// A button that is neither default nor cancel button: Enter presses it only while it has the focus.
QPushButton *MakeDialogButton(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // An auto-default button would become the dialog's default, and Enter anywhere would press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

FileDialogForm::FileDialogForm(QWidget *parent, const QString &objectName, const QString &caption,
    const QString &notice, NameField nameField, int extraHeight)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(InfoFont());
    SetBackColour(this, FormBackColour);
    setFixedSize(TwipsSize(FileDialogWidth, FileDialogHeight + extraHeight));
    CentreOnScreen(this);

    lblDirectoryNotice = MakeDialogLabel(
        this, QStringLiteral("lblDirectoryNotice"), notice, TwipsRect(120, 120, 4215, 615), true);
    Label1 = MakeDialogLabel(
        this, QStringLiteral("Label1"), QStringLiteral("Drive:"), TwipsRect(120, 840, 975, 255));
    drv1 = new DriveList(this);
    drv1->setObjectName(QStringLiteral("drv1"));
    drv1->setAccessibleName(QStringLiteral("Drive"));
    Label1->setBuddy(drv1);
    drv1->setGeometry(TwipsRect(1200, 840, 3135, 315));
    Label2 = MakeDialogLabel(
        this, QStringLiteral("Label2"), QStringLiteral("Directory:"), TwipsRect(120, 1200, 975, 255));
    dir1 = new DirectoryList(this);
    dir1->setObjectName(QStringLiteral("dir1"));
    dir1->setAccessibleName(QStringLiteral("Directory"));
    Label2->setBuddy(dir1);
    dir1->setGeometry(TwipsRect(1200, 1200, 3135, 2115));
    Label3 = MakeDialogLabel(
        this, QStringLiteral("Label3"), QStringLiteral("File name:"), TwipsRect(120, 3480, 975, 255));
    if (nameField == NameField::Shown) {
        txtFileName = new QLineEdit(this);
        txtFileName->setObjectName(QStringLiteral("txtFileName"));
        txtFileName->setAccessibleName(QStringLiteral("File name"));
        Label3->setBuddy(txtFileName);
        txtFileName->setGeometry(TwipsRect(1200, 3480, 3135, 285));
        txtFileName->setMaxLength(20);
    }
    const int buttonTop = ButtonTop + extraHeight;
    cmdOK = MakeDialogButton(
        this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), TwipsRect(2520, buttonTop, 855, 375));
    cmdCancel = MakeDialogButton(
        this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), TwipsRect(3480, buttonTop, 855, 375));

    setTabOrder(drv1, dir1);
    setTabOrder(dir1, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    if (txtFileName)
        setTabOrder(cmdCancel, txtFileName);
    drv1->setFocus();

    connect(drv1, &DriveList::Change, this, &FileDialogForm::drv1_Change);
    if (txtFileName)
        ConnectKeyPress(txtFileName, [this](int &code) { txtFileName_KeyPress(code); });
    // cmdOK_Click is virtual, and a connection to it calls it as any virtual call does: each dialog's
    // own OK runs.
    connect(cmdOK, &QPushButton::clicked, this, &FileDialogForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FileDialogForm::cmdCancel_Click);
}

void FileDialogForm::drv1_Change()
{
    // The drive list keeps the drive just picked even when the directory list cannot follow.
    if (!dir1->setDrive(drv1->drive()))
        MsgBox(DeviceUnavailableMessage, MessageStyle::Critical, ErrorTitle);
}

bool FileDialogForm::openDirectory(const QString &directory)
{
    if (!dir1->setPath(directory))
        return false;
    // The directory list is already where it should be; a Change would send it to the drive's
    // current directory.
    const int drive = DriveIndexForPath(drv1->drives(), dir1->path());
    if (drive >= 0)
        drv1->setCurrentIndex(drive);
    return true;
}

void FileDialogForm::widen(int pixels)
{
    setFixedSize(width() + pixels, height());
    for (QWidget *growing : { static_cast<QWidget *>(lblDirectoryNotice), static_cast<QWidget *>(drv1),
             static_cast<QWidget *>(dir1), static_cast<QWidget *>(txtFileName) }) {
        if (growing)
            growing->resize(growing->width() + pixels, growing->height());
    }
    for (QWidget *button : { cmdOK, cmdCancel })
        button->move(button->x() + pixels, button->y());
}

void FileDialogForm::txtFileName_KeyPress(int &keyAscii)
{
    if (FilterFileNameKey(keyAscii) == 0) {
        keyAscii = 0;
        Beep();
    }
}

void FileDialogForm::cmdCancel_Click()
{
    close();
}

void FileDialogForm::keyPressEvent(QKeyEvent *event)
{
    if (IsEnterKey(event)) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace bindex
