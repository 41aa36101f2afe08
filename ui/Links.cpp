#include "ui/Links.h"

#include "platform/Cursor.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QMouseEvent>

namespace bindex {

namespace {

struct SiteRow
{
    Site site;
    QLatin1String address;
    QLatin1String description;
};

// clang-format off
constexpr SiteRow Sites[] = {
    {Site::Bindex,            QLatin1String("https://varnholt.net/bindex"),    QLatin1String("The Bindex website provides all the information needed for users. A forum is available for support also.")},
    {Site::Varnholt,          QLatin1String("https://varnholt.net"),           QLatin1String("Bindex developers. A clan in the America's Army community")},
    {Site::AmericasArmy,      QLatin1String("https://www.americasarmy.com"),   QLatin1String("The Official America's Army Website")},
    {Site::GoAmericasArmy,    QLatin1String("https://www.goamericasarmy.com"), QLatin1String("Rent a server at GoAmericasArmy")},
    {Site::PunkBuster,        QLatin1String("https://www.evenbalance.com"),    QLatin1String("Anti-cheat System")},
    {Site::TeamWarfareLeague, QLatin1String("https://www.teamwarfare.com"),    QLatin1String("Challenge other clans in a Tournament")},
    {Site::AAOTracker,        QLatin1String("https://www.aaotracker.com"),     QLatin1String("Track your performance in America's Army")},
    {Site::Donations,         QLatin1String("https://www.paypal.com"),         QLatin1String("")},
};
// clang-format on

constexpr QLatin1String DonationAddress("donate@varnholt.net");

const SiteRow &RowOf(Site site)
{
    for (const SiteRow &row : Sites) {
        if (row.site == site)
            return row;
    }
    Q_UNREACHABLE();
}

// &H00800000&
constexpr std::uint32_t LinkColor = 0x800000;

} // namespace

QString SiteAddress(Site site)
{
    return RowOf(site).address;
}

QString SiteDescription(Site site)
{
    return RowOf(site).description;
}

QString DonationEmail()
{
    return DonationAddress;
}

LinkLabel::LinkLabel(const QString &objectName, const QString &address, QRect place, QWidget *parent)
    : QLabel(address, parent)
{
    setObjectName(objectName);
    QFont font = WindowFont(QStringLiteral("MS Sans Serif"), 8.25);
    font.setUnderline(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, VbColor(LinkColor));
    setPalette(colours);
    setCursor(CrosshairCursor());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(place.adjusted(0, 0, qMax(0, sizeHint().width() - place.width()), 0));
    connect(this, &LinkLabel::Click, this, &LinkLabel::OpenTheLink);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Taking the press is what brings the release here rather than to the window.
    if (event->button() == Qt::LeftButton) {
        pressed = true;
        event->accept();
    } else {
        QLabel::mousePressEvent(event);
    }
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: its first click has opened the link already, and a
    // second browser window for the same address helps nobody.
    if (event->button() == Qt::LeftButton) {
        pressed = false;
        event->accept();
    } else {
        QLabel::mouseDoubleClickEvent(event);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool click = pressed && rect().contains(event->position().toPoint());
    pressed = false;
    if (click)
        emit Click();
}

void LinkLabel::OpenTheLink()
{
    // The desktop's answer changes nothing here: a link that does not open is not reported.
    OpenLink(text());
}

} // namespace bindex
