#pragma once
// The crosshair mouse pointer shown over everything that opens something when clicked.

#include <QCursor>

namespace bindex {

// 32 x 32: a circle crossed by a vertical and a horizontal line, hot spot in the middle.
QCursor CrosshairCursor();

} // namespace bindex
