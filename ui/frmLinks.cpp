#include "ui/frmLinks.h"

#include "platform/Twips.h"
#include "ui/ClickLabel.h"
#include "ui/Links.h"
#include "ui/WindowLook.h"

#include <QLabel>
#include <QPushButton>

using namespace bindex;

namespace {

struct LinkRow
{
    int heading;
    const char *headingText;
    QRect headingPlace;
    bindex::ClickLabel *frmLinks::*link;
    const char *linkName;
    Site site;
    QRect linkPlace;
};

// In the order the window shows them, top to bottom, left to right.
// clang-format off
const LinkRow Rows[] = {
    {2, "Bindex",              TwipsRect(1920, 480, 615, 255),   &frmLinks::lblURL,      "lblURL",      Site::Bindex,            TwipsRect(1920, 720, 1935, 255)},
    {3, "Varnholt",            TwipsRect(240, 1800, 2535, 255),  &frmLinks::lblVarnholt, "lblVarnholt", Site::Varnholt,          TwipsRect(240, 2040, 1335, 255)},
    {0, "America's Army",      TwipsRect(2880, 1800, 2535, 255), &frmLinks::lblAA,       "lblAA",       Site::AmericasArmy,      TwipsRect(2880, 2040, 1815, 255)},
    {1, "Go America's Army",   TwipsRect(240, 2400, 2535, 255),  &frmLinks::lblGoAA,     "lblGoAA",     Site::GoAmericasArmy,    TwipsRect(240, 2640, 2055, 255)},
    {6, "Punk Buster",         TwipsRect(2880, 2400, 2535, 255), &frmLinks::lblPB,       "lblPB",       Site::PunkBuster,        TwipsRect(2880, 2640, 2055, 255)},
    {4, "Team Warfare League", TwipsRect(240, 3000, 2535, 255),  &frmLinks::lblTWL,      "lblTWL",      Site::TeamWarfareLeague, TwipsRect(240, 3240, 1695, 255)},
    {5, "AAOTracker",          TwipsRect(2880, 3000, 2655, 255), &frmLinks::lblTracker,  "lblTracker",  Site::AAOTracker,        TwipsRect(2880, 3240, 1695, 255)},
};
// clang-format on

} // namespace

frmLinks::frmLinks(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLinks"));
    setWindowTitle(QStringLiteral("Bindex Related Links"));
    SetInfoWindowLook(this, TwipsSize(5160, 4425));

    imgAA = AddPicture(
        this, QStringLiteral("imgAA"), QStringLiteral(":/emblem.svg"), TwipsRect(120, 120, 1350, 1230));
    for (const LinkRow &row : Rows) {
        lblLinks[row.heading] = AddLabel(this, QStringLiteral("lblLinks_%1").arg(row.heading),
            QString::fromUtf8(row.headingText), row.headingPlace, Qt::AlignLeft, InfoFont(8.25, true));
        ClickLabel *link
            = AddLinkLabel(this, QString::fromLatin1(row.linkName), SiteAddress(row.site), row.linkPlace);
        link->setToolTip(SiteDescription(row.site));
        this->*row.link = link;
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(4200, 3960, 855, 375));
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &frmLinks::cmdOK_Click);
}

void frmLinks::cmdOK_Click()
{
    close();
}
