#include "platform/Cursor.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace bindex {

QCursor CrosshairCursor()
{
    // Built once and kept for the life of the process: releasing a pixmap cursor after the
    // application object has gone is not allowed.
    static const QCursor *cursor = [] {
        QSvgRenderer renderer(QStringLiteral(":/crosshair.svg"));
        if (!renderer.isValid())
            return new QCursor(Qt::CrossCursor);
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        return new QCursor(pixmap, 16, 16);
    }();
    return *cursor;
}

} // namespace bindex
