#include "ui/frmAbout.h"

#include "platform/Desktop.h"
#include "platform/Twips.h"
#include "ui/Links.h"
#include "ui/WindowLook.h"

#include <QLabel>
#include <QPushButton>

using namespace bindex;

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Bindex v") + ProgramVersion());
    SetInfoWindowLook(this, TwipsSize(5160, 4335));

    imgAA = AddPicture(
        this, QStringLiteral("imgAA"), QStringLiteral(":/emblem.svg"), TwipsRect(120, 120, 1350, 1230));
    imgAA->setToolTip(SiteAddress(Site::AmericasArmy));
    lblAADescription = AddLabel(this, QStringLiteral("lblAADescription"),
        QStringLiteral(
            "America's Army is an online, multiplayer, first person shooter computer game. The use of "
            "communication is crucial in this game and Bindex helps players to configure their controls "
            "to simplify their much needed communication."),
        TwipsRect(1560, 240, 3495, 1095));
    lblCredit = AddLabel(this, QStringLiteral("lblCredit"),
        QStringLiteral("Bindex was created by Varnholt to help America's Army players with team "
                       "work and communication. The game's commands are there to be used, so use "
                       "them all with Bindex!"),
        TwipsRect(240, 1440, 4695, 855), Qt::AlignHCenter);
    lblDonate = AddLabel(this, QStringLiteral("lblDonate"),
        QStringLiteral("If Bindex helps your team, please support it with a donation to ") + DonationEmail()
            + QStringLiteral(" through the link below."),
        TwipsRect(240, 2400, 4695, 495), Qt::AlignHCenter);
    lblPP = AddLinkLabel(
        this, QStringLiteral("lblPP"), SiteAddress(Site::Donations), TwipsRect(1920, 2880, 1335, 255));
    Label2 = AddLabel(this, QStringLiteral("Label2"),
        QStringLiteral("Requirements: ") + OperatingSystemName()
            + QStringLiteral(" Operating System and America's Army."),
        TwipsRect(120, 3240, 4935, 255), Qt::AlignHCenter);
    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(QRect(QPoint(Px(120), Px(3600)), QPoint(Px(5040), Px(3600))));
    Line1->setAutoFillBackground(true);
    QPalette line = Line1->palette();
    line.setColor(QPalette::Window, BgrColour(FormTextColour));
    Line1->setPalette(line);
    lblWarning = AddLabel(this, QStringLiteral("lblWarning"),
        QStringLiteral("Warning: Use this program at your own risk. It is free; under no "
                       "obligations are you required to use it."),
        TwipsRect(120, 3720, 3975, 495));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(4200, 3840, 855, 375));
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

void frmAbout::cmdOK_Click()
{
    close();
}
