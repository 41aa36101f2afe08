#pragma once
// Places, sizes and colours in the units the window layouts are written in: twips (15 to a pixel
// at 96 dots per inch; Qt's high-DPI scaling takes care of other screens) and &H00BBGGRR& colours.

#include <QColor>
#include <QRect>
#include <QSize>

#include <cstdint>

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

// A colour written as &H00BBGGRR&.
inline QColor VbColor(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace bindex
