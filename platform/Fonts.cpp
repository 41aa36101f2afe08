#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace bindex {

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
    return font;
}

} // namespace bindex
