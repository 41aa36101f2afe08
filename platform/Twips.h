#pragma once
// Places and sizes in twips, the unit the windows' geometry is given in throughout the program (15
// to a pixel at 96 dots per inch; Qt's high-DPI scaling takes care of other screens).

#include <QRect>
#include <QSize>

namespace bindex {

inline constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

constexpr QSize TwipsSize(int width, int height)
{
    return QSize(Px(width), Px(height));
}

} // namespace bindex
