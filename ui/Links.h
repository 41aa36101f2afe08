#pragma once
// Every web address the program shows or opens, with the words that describe each site, kept in
// one table in Links.cpp: when a site moves, that table is the one place to change.
//
// A link label shows an address as its caption and opens whatever its caption says at the moment
// it is clicked, so a caption changed later is what opens.

#include <QRect>
#include <QString>

class QWidget;

namespace bindex {

class ClickLabel;

enum class Site {
    Bindex, // the program's own site, with its support forum
    Varnholt, // the makers' site
    AmericasArmy, // the game's official site
    GoAmericasArmy, // server rental for the game
    PunkBuster, // the anti-cheat service
    TeamWarfareLeague, // the clan league
    AAOTracker, // the performance tracker
    Donations, // the payment site for donations
};

QString SiteAddress(Site site);

// The tooltip of the site's link label on the links window; empty when it has none.
QString SiteDescription(Site site);

// Where donations go, named in the about window.
QString DonationEmail();

// A link label: dark blue, underlined, with the crosshair pointer, at `place`; wider than `place`
// when the address needs it, so that no address is cut off.
ClickLabel *AddLinkLabel(QWidget *parent, const QString &objectName, const QString &address, QRect place);

} // namespace bindex
