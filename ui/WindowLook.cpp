#include "ui/WindowLook.h"

#include "platform/Fonts.h"
#include "ui/Version.h"

#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QToolTip>

#include <utility>

namespace bindex {

void SetBackColour(QWidget *widget, std::uint32_t colour)
{
    const QColor color = BgrColour(colour);
    if (widget->autoFillBackground() && widget->backgroundRole() == QPalette::Window
        && widget->palette().color(QPalette::Window) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget *widget, std::uint32_t colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, BgrColour(colour));
    widget->setPalette(palette);
}

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place(QPoint(), window->size());
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

QPixmap SvgPixmap(const QString &resource, QSize size, qreal devicePixelRatio)
{
    // Checked first: the renderer would complain on the console about a file that is not there.
    if (!QFile::exists(resource))
        return {};
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSizeF picture = renderer.defaultSize();
    if (picture.isEmpty())
        picture = size;
    picture.scale(size, Qt::KeepAspectRatio);
    const QPointF corner((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(corner, picture));
    painter.end();
    return pixmap;
}

QCursor CrosshairCursor()
{
    // Built once and kept for the life of the process: releasing a pixmap cursor after the
    // application object has gone is not allowed.
    static const QCursor *cursor = [] {
        const QPixmap pixmap = SvgPixmap(QStringLiteral(":/crosshair.svg"), QSize(32, 32), 1.0);
        return pixmap.isNull() ? new QCursor(Qt::CrossCursor) : new QCursor(pixmap, 16, 16);
    }();
    return *cursor;
}

void ShowPicture(QLabel *image, const QString &resource)
{
    const QPixmap pixmap = SvgPixmap(resource, image->size(), image->devicePixelRatioF());
    if (!pixmap.isNull())
        image->setPixmap(pixmap);
}

void SetInfoWindowLook(QWidget *window, QSize clientSize)
{
    SetBackColour(window, FormBackColour);
    SetForeColour(window, FormTextColour);
    window->setFont(InfoFont());
    window->setFixedSize(clientSize);
    CentreOnScreen(window);
}

QFont InfoFont(qreal pointSize, bool bold)
{
    return WindowFont(QStringLiteral("MS Sans Serif"), pointSize, bold);
}

QLabel *AddLabel(QWidget *parent, const QString &objectName, const QString &text, QRect place,
    Qt::Alignment horizontal, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(place);
    return label;
}

QLabel *AddPicture(QWidget *parent, const QString &objectName, const QString &resource, QRect place)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(objectName);
    picture->setGeometry(place);
    ShowPicture(picture, resource);
    return picture;
}

QString ProgramVersion()
{
    return QString::fromLatin1(ProgramVersionText);
}

} // namespace bindex
