#pragma once
// The fonts the windows are drawn in. Where a font is not installed, the closest installed sans
// font of the same metrics stands in (Liberation Sans for Arial, Liberation Sans Narrow for Arial
// Narrow), so that captions keep the widths they were laid out for. Where none of those is
// installed either, the font the system offers instead is drawn smaller, as much as makes its
// captions as wide as Arial's, and standard error says so once.

#include <QFont>
#include <QString>

namespace bindex {

// `family` at `pointSize` (for example "Arial", 8.25), bold when asked.
QFont WindowFont(const QString &family, qreal pointSize, bool bold = false);

// Registers the stand-in families once; called by WindowFont, harmless to call again.
void InstallFontSubstitutes();

} // namespace bindex
