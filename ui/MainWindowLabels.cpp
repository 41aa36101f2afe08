#include "ui/MainWindowLabels.h"

#include <QPainter>
#include <QStringList>
#include <QStyle>

namespace bindex {

QString BindingToolTip(const QString &line)
{
    const QChar noBreakSpace(0x00A0), wordJoiner(0x2060);
    QString html = QStringLiteral("<p>");
    const QStringList commands = line.split(QLatin1Char('|'));
    for (qsizetype c = 0; c < commands.size(); ++c) {
        if (c > 0)
            html += QLatin1Char('|');
        const QString &command = commands[c];
        for (qsizetype i = 0; i < command.size(); ++i) {
            if (i > 0)
                html += wordJoiner;
            const QChar ch = command[i];
            html += ch == QLatin1Char(' ') ? QString(noBreakSpace) : QString(ch).toHtmlEscaped();
        }
    }
    return html + QStringLiteral("</p>");
}

KeyPicture::KeyPicture(QWidget *parent)
    : ClickLabel(parent, Border::Single)
{
    setWordWrap(true);
}

QString KeyPicture::toolTipText() const
{
    const QString line = toolTip();
    return ToolTipFitsOneRow(line, this) ? PlainToolTip(line, this) : BindingToolTip(line);
}

StatusLine::StatusLine(QWidget *parent)
    : ClickLabel(parent)
{
    setWordWrap(false);
}

void StatusLine::setStatus(const QString &text, const QString &keptStart)
{
    m_kept = text.startsWith(keptStart) ? keptStart.size() : 0;
    setText(text);
    setToolTip(fits() ? QString() : text);
}

void StatusLine::paintEvent(QPaintEvent *event)
{
    if (fits()) {
        ClickLabel::paintEvent(event);
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const QString start = text().left(m_kept);
    const int room = contentsRect().width() - metrics.horizontalAdvance(start);
    const QString shown = start + metrics.elidedText(text().mid(m_kept), Qt::ElideMiddle, qMax(room, 0));
    QPainter painter(this);
    style()->drawItemText(
        &painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

bool StatusLine::fits() const
{
    return fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

} // namespace bindex
