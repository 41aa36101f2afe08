#include "ui/ClickLabel.h"

#include "ui/WindowLook.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

namespace bindex {

bool ToolTipFitsOneRow(const QString &text, const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    const QFontMetrics metrics(QToolTip::font());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The tooltip's frame and margins around the text, with room to spare.
    constexpr int frame = 16;
    return widest + frame <= screen->geometry().width();
}

QString PlainToolTip(const QString &text, const QWidget *widget)
{
    if (!Qt::mightBeRichText(text))
        return text;
    if (!ToolTipFitsOneRow(text, widget))
        return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

ClickLabel::ClickLabel(QWidget *parent, Border border)
    : QLabel(parent)
    , m_border(border)
{
    setTextFormat(Qt::PlainText);
    if (border == Border::Single)
        setContentsMargins(1, 1, 1, 1);
}

bool ClickLabel::clickable() const
{
    static const QMetaMethod click = QMetaMethod::fromSignal(&ClickLabel::Click);
    return isSignalConnected(click);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_border == Border::Single) {
        QPainter painter(this);
        painter.setPen(BgrColour(FormTextColour));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Taking the press is what brings the release here rather than to the window.
    if (clickable()) {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    } else {
        QLabel::mousePressEvent(event);
    }
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: the first click has done its work, and a site opened
    // twice, or an editor opened again at once, helps nobody.
    if (clickable()) {
        m_pressed = false;
        event->accept();
    } else {
        QLabel::mouseDoubleClickEvent(event);
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && clickable()) {
        event->accept();
        // A receiver may open a modal window or delete this label; nothing of it is touched after.
        emit Click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

QString ClickLabel::toolTipText() const
{
    return PlainToolTip(toolTip(), this);
}

bool ClickLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString text = toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTipText(), this);
        }
        return true;
    }
    return QLabel::event(event);
}

} // namespace bindex
