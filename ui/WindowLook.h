#pragma once
// The look every window shares, in one place: the form colours, centring a window on its screen,
// drawing a picture from the program's resources, the labels of the information windows, the
// crosshair pointer, and the program's version as the windows show it. The one clickable label is
// in ClickLabel.h.
//
// Colours are written as &H00BBGGRR& values: blue, green and red bytes (see BgrColour).

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace bindex {

// A colour given as &H00BBGGRR&: blue in the third byte, red in the lowest.
inline QColor BgrColour(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// &H00808080&: the grey of every window's background.
inline constexpr std::uint32_t FormBackColour = 0x00808080;
// &H00000000&: the black of captions and frames on the grey.
inline constexpr std::uint32_t FormTextColour = 0x00000000;
// &H00800000&: the dark blue of a web address.
inline constexpr std::uint32_t LinkColour = 0x00800000;

// Fills the widget's background with `colour`. Setting the colour it already has costs nothing, so
// a refresh may set it every time.
void SetBackColour(QWidget *widget, std::uint32_t colour);

// The colour of the widget's captions and frame lines.
void SetForeColour(QWidget *widget, std::uint32_t colour);

// Moves a window that is not shown yet to the middle of its screen's free area (the screen of its
// owner, or the primary screen for a window without one). A window moved before it is shown keeps
// that place; a dialog would otherwise centre itself over its owner.
void CentreOnScreen(QWidget *window);

// The picture `resource` drawn into a transparent pixmap of `size` (in device-independent
// pixels) for `devicePixelRatio`, so that it stays sharp on high-DPI screens; proportions are
// kept and the picture is centred. A missing or unreadable picture gives a null pixmap.
QPixmap SvgPixmap(const QString &resource, QSize size, qreal devicePixelRatio);

// The crosshair mouse pointer shown over everything that opens something when clicked: 32 x 32, a
// circle crossed by a vertical and a horizontal line, hot spot in the middle; the system's cross
// when the picture cannot be drawn.
QCursor CrosshairCursor();

// Shows `resource` in `image` at the image's size; a missing picture leaves the image empty.
void ShowPicture(QLabel *image, const QString &resource);

// Grey background and black text for the window and what it holds, the information windows' font;
// the client area fixed at `clientSize` and centred on the screen.
void SetInfoWindowLook(QWidget *window, QSize clientSize);

// The font of the dialogs' ordinary labels, buttons and links (MS Sans Serif).
QFont InfoFont(qreal pointSize = 8.25, bool bold = false);

// A label with a transparent background at `place`. Like the windows' other labels it starts at the
// top and wraps its words within its width.
QLabel *AddLabel(QWidget *parent, const QString &objectName, const QString &text, QRect place,
    Qt::Alignment horizontal = Qt::AlignLeft, const QFont &font = InfoFont());

// A picture from the program's resources drawn into `place`; a missing picture leaves it empty.
QLabel *AddPicture(QWidget *parent, const QString &objectName, const QString &resource, QRect place);

// The version project() declares, "1.0.0" for example.
QString ProgramVersion();

} // namespace bindex
