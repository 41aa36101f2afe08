#include "ui/InfoWindow.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace bindex {

namespace {
// &H00808080&
constexpr std::uint32_t BackColor = 0x808080;
} // namespace

void SetInfoWindowLook(QWidget *window, QSize clientSize)
{
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, VbColor(BackColor));
    colours.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
    window->setFont(InfoFont());
    window->setFixedSize(clientSize);
    CentreOnScreen(window);
}

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place(QPoint(), window->size());
    place.moveCenter(screen->availableGeometry().center());
    // A window moved before it is shown keeps that place; a dialog would otherwise centre itself
    // over its owner.
    window->move(place.topLeft());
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
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        // Drawn for the screen's pixel density, so that it stays sharp on high-DPI screens.
        const qreal ratio = parent->devicePixelRatioF();
        QPixmap pixmap(place.size() * ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(ratio);
        picture->setPixmap(pixmap);
    }
    return picture;
}

} // namespace bindex
