// Draws the program's icon at fixed sizes, for desktops that do not draw SVG icons themselves:
//
//     bindex_icons <icon.svg> <output directory> <icon name> <size>...
//
// writes <output directory>/<size>x<size>/apps/<icon name>.png for each size (a desktop icon
// theme's layout), and
//
//     bindex_icons --ico <icon.svg> <icon.ico> <size>...
//
// writes one Windows icon file holding every size, each image stored as PNG (which Windows reads
// in icon files since Vista).

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <optional>

namespace {

std::optional<QByteArray> drawPng(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

std::optional<int> parseSize(const char *text)
{
    const int size = QString::fromLatin1(text).toInt();
    if (size <= 0 || size > 256) {
        std::fprintf(stderr, "bindex_icons: not a size from 1 to 256: %s\n", text);
        return std::nullopt;
    }
    return size;
}

template <typename T> void append(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// An icon file: a header, one directory entry per image, then the images.
int writeIco(QSvgRenderer &renderer, const QString &path, char **sizes, int count)
{
    QList<std::pair<int, QByteArray>> images;
    for (int i = 0; i < count; ++i) {
        const std::optional<int> size = parseSize(sizes[i]);
        if (!size)
            return 2;
        const std::optional<QByteArray> png = drawPng(renderer, *size);
        if (!png) {
            std::fprintf(stderr, "bindex_icons: cannot draw the %d pixel icon\n", *size);
            return 1;
        }
        images.append({ *size, *png });
    }
    QByteArray ico;
    append<quint16>(ico, 0); // reserved
    append<quint16>(ico, 1); // an icon, not a cursor
    append<quint16>(ico, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (const auto &[size, png] : images) {
        // 256 is written as 0.
        append<quint8>(ico, quint8(size & 0xff));
        append<quint8>(ico, quint8(size & 0xff));
        append<quint8>(ico, 0); // no palette
        append<quint8>(ico, 0);
        append<quint16>(ico, 1); // colour planes
        append<quint16>(ico, 32); // bits per pixel
        append<quint32>(ico, quint32(png.size()));
        append<quint32>(ico, offset);
        offset += quint32(png.size());
    }
    for (const auto &image : images)
        ico.append(image.second);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size() || !file.flush()) {
        std::fprintf(stderr, "bindex_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int writeTheme(QSvgRenderer &renderer, const QDir &output, const QString &name, char **sizes, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::optional<int> size = parseSize(sizes[i]);
        if (!size)
            return 2;
        const QString directory = QStringLiteral("%1x%1/apps").arg(*size);
        const std::optional<QByteArray> png = drawPng(renderer, *size);
        QFile file(output.filePath(directory + QLatin1Char('/') + name + QStringLiteral(".png")));
        if (!png || !output.mkpath(directory) || !file.open(QIODevice::WriteOnly)
            || file.write(*png) != png->size()) {
            std::fprintf(stderr, "bindex_icons: cannot write the %d pixel icon\n", *size);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool ico = argc > 1 && qstrcmp(argv[1], "--ico") == 0;
    if (argc < 5) {
        std::fprintf(stderr,
            "usage: bindex_icons <icon.svg> <output directory> <icon name> <size>...\n"
            "       bindex_icons --ico <icon.svg> <icon.ico> <size>...\n");
        return 2;
    }
    char **args = ico ? argv + 1 : argv;
    QSvgRenderer renderer(QString::fromLocal8Bit(args[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "bindex_icons: cannot read %s\n", args[1]);
        return 1;
    }
    if (ico)
        return writeIco(renderer, QString::fromLocal8Bit(args[2]), args + 3, argc - 4);
    return writeTheme(
        renderer, QDir(QString::fromLocal8Bit(args[2])), QString::fromLocal8Bit(args[3]), args + 4, argc - 4);
}
