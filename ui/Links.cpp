#include "ui/Links.h"

#include "platform/Desktop.h"
#include "ui/ClickLabel.h"
#include "ui/WindowLook.h"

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

ClickLabel *AddLinkLabel(QWidget *parent, const QString &objectName, const QString &address, QRect place)
{
    auto *link = new ClickLabel(parent);
    link->setObjectName(objectName);
    link->setText(address);
    QFont font = InfoFont();
    font.setUnderline(true);
    link->setFont(font);
    SetForeColour(link, LinkColour);
    link->setCursor(CrosshairCursor());
    link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link->setGeometry(place.adjusted(0, 0, qMax(0, link->sizeHint().width() - place.width()), 0));
    // The caption at the moment of the click is what opens; a link that does not open is
    // reported by OpenLink, with the address to copy.
    QObject::connect(link, &ClickLabel::Click, link, [link] { OpenLink(link->text()); });
    return link;
}

} // namespace bindex
