#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace bindex {

namespace {

// The room the windows were laid out for: how wide some of their tightest captions are in each
// font a window asks for, in 2048ths of an em, and how tall a line is, in ems. Arial's numbers
// (Liberation Sans has the very same metrics); the classic dialog font stands in for Arial too.
struct SampleWidth
{
    const char *text;
    int regular;
    int bold;
};

struct IntendedMetrics
{
    const char *family;
    SampleWidth samples[9];
    qreal lineHeight;
};

// clang-format off
constexpr SampleWidth ArialSamples[9] = {
    {"Delete", 5920, 6147}, {"Backspace", 10018, 10703}, {"Caps Lock", 9676, 10357},
    {"Scroll", 5121, 5691}, {"Insert", 5122, 5577}, {"PrtScr", 5689, 6147}, {"Pause", 5807, 6034},
    {"Radio", 5351, 5689},
    {"Welcome to the Bindex program. Click on the key of your choice to change its binds.", 76346, 82466},
};
constexpr IntendedMetrics Intended[] = {
    {"Arial", {ArialSamples[0], ArialSamples[1], ArialSamples[2], ArialSamples[3], ArialSamples[4],
               ArialSamples[5], ArialSamples[6], ArialSamples[7], ArialSamples[8]}, 1.117},
    {"MS Sans Serif", {ArialSamples[0], ArialSamples[1], ArialSamples[2], ArialSamples[3], ArialSamples[4],
                       ArialSamples[5], ArialSamples[6], ArialSamples[7], ArialSamples[8]}, 1.117},
    {"Arial Narrow", {{"Delete", 4854, 5040}, {"Backspace", 8216, 8776}, {"Caps Lock", 7935, 8493},
                      {"Scroll", 4199, 4667}, {"Insert", 4201, 4573}, {"PrtScr", 4665, 5039},
                      {"Pause", 4762, 4948}, {"Radio", 4387, 4665},
                      {"Welcome to the Bindex program. Click on the key of your choice to change its binds.",
                       62617, 67633}}, 1.132},
};
// clang-format on

// The families with Arial's metrics (or Arial Narrow's), in any letter case.
bool SameMetrics(const QString &family)
{
    for (const char *same : { "Arial", "Arial Narrow", "Liberation Sans", "Liberation Sans Narrow", "Arimo",
             "Microsoft Sans Serif" }) {
        if (family.compare(QLatin1String(same), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The font's em in pixels on the screen the windows go to.
qreal EmPixels(qreal pointSize)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return pointSize * (screen ? screen->logicalDotsPerInchY() : 96) / 72;
}

// Whether `font`, drawn at its size, takes no more room than the intended font at `pointSize`:
// each sample no wider (hinting widens small letters, so they are measured as drawn), a line no
// taller.
bool Fits(const QFont &font, const IntendedMetrics &intended, bool bold, qreal pointSize)
{
    const QFontMetricsF metrics(font);
    const qreal em = EmPixels(pointSize);
    for (const SampleWidth &sample : intended.samples) {
        if (metrics.horizontalAdvance(QLatin1String(sample.text))
            > (bold ? sample.bold : sample.regular) * em / 2048)
            return false;
    }
    return metrics.height() <= intended.lineHeight * em;
}

// A font that needs no more than this much room beyond the intended font's is taken as it is.
constexpr qreal Tolerance = 0.03;

// How much smaller than asked a font must be drawn so that its captions take no more room than
// the layout has for them: measured at the size it is drawn at, where hinting may widen letters.
// 1 for a font of the intended metrics or a smaller one. Said once on standard error, naming the
// font the system chose.
qreal FittingScale(const QFont &font, const QString &family, bool bold)
{
    static QHash<QString, qreal> scales;
    const QString key = family + QLatin1Char('/') + QString::number(font.pointSizeF())
        + (bold ? QStringLiteral("/bold") : QString());
    if (const auto found = scales.constFind(key); found != scales.constEnd())
        return *found;
    qreal scale = 1;
    for (const IntendedMetrics &intended : Intended) {
        if (family.compare(QLatin1String(intended.family), Qt::CaseInsensitive) != 0)
            continue;
        const qreal asked = font.pointSizeF();
        QFont smaller = font;
        // Arial itself, or a font made to its metrics, is what the layout was made for, however
        // the system's hinting rounds it; another font that fits as it is needs nothing either.
        if (SameMetrics(QFontInfo(font).family()) || Fits(font, intended, bold, asked * (1 + Tolerance)))
            break;
        while (!Fits(smaller, intended, bold, asked) && smaller.pointSizeF() > asked / 2)
            smaller.setPointSizeF(smaller.pointSizeF() - 0.125);
        if (smaller.pointSizeF() < asked) {
            scale = smaller.pointSizeF() / asked;
            // Arial and the dialog font share their widths, and their stand-in: one line for both.
            static QSet<qreal> said;
            if (!said.contains(intended.lineHeight)) {
                said.insert(intended.lineHeight);
                std::fprintf(stderr,
                    "bindex: no font with the widths of %s is installed; drawing it in %s at %d%% of its "
                    "size "
                    "(fonts-liberation2 has the right widths)\n",
                    qPrintable(family), qPrintable(QFontInfo(font).family()), int(std::lround(scale * 100)));
            }
        }
        break;
    }
    scales.insert(key, scale);
    return scale;
}

} // namespace

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("Arial"),
            { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Helvetica"),
                QStringLiteral("DejaVu Sans") });
        QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
            { QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial"),
                QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed") });
        // The classic dialog font; Arial's metrics are the closest widely installed match.
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
            { QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
        return true;
    }();
    Q_UNUSED(installed);
}

QFont WindowFont(const QString &family, qreal pointSize, bool bold)
{
    InstallFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    const qreal scale = FittingScale(font, family, bold);
    if (scale < 1)
        font.setPointSizeF(pointSize * scale);
    return font;
}

} // namespace bindex
