#pragma once
// What the splash, about and links windows have in common: a grey background with black text, a
// fixed size centred on the screen, and labels and pictures set at their designed places.

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

namespace bindex {

// Grey background and black text for the window and what it holds; the client area fixed at
// `clientSize` and centred on the screen.
void SetInfoWindowLook(QWidget *window, QSize clientSize);

// Moves a window that is not shown yet to the middle of its screen's free area.
void CentreOnScreen(QWidget *window);

// The font of the windows' ordinary labels and buttons.
QFont InfoFont(qreal pointSize = 8.25, bool bold = false);

// A label with a transparent background at `place`. Like the designed labels it starts at the
// top and wraps its words within its width.
QLabel *AddLabel(QWidget *parent, const QString &objectName, const QString &text, QRect place,
    Qt::Alignment horizontal = Qt::AlignLeft, const QFont &font = InfoFont());

// A picture from the program's resources drawn into `place`; a missing picture leaves it empty.
QLabel *AddPicture(QWidget *parent, const QString &objectName, const QString &resource, QRect place);

} // namespace bindex
