// Draws the program's icon at the fixed sizes of the desktop's icon theme, for desktops that do
// not draw SVG icons themselves:
//
//     bindex_icons <icon.svg> <output directory> <icon name> <size>...
//
// writes <output directory>/<size>x<size>/apps/<icon name>.png for each size.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: bindex_icons <icon.svg> <output directory> <icon name> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "bindex_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "bindex_icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString directory = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!output.mkpath(directory)
            || !image.save(output.filePath(directory + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "bindex_icons: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
