#pragma once
// A widget's tooltip as the player sees it: the text Qt was given, what it reads as, and the size
// of the box it is shown in.

#include <QApplication>
#include <QHelpEvent>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

struct ShownToolTip
{
    QString text; // as given to Qt, plain or rich
    QString reads; // the characters shown, word joiners left out
    QSize size; // of the box; empty when none showed
    int rowHeight = 0;
};

// Rests the pointer on the middle of `widget` and takes the tooltip that shows, then hides it.
[[maybe_unused]] ShownToolTip showToolTip(QWidget *widget)
{
    const QPoint middle = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &help);
    ShownToolTip shown;
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }))
        return shown;
    shown.text = QToolTip::text();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible()) {
            shown.size = window->size();
            shown.rowHeight = window->fontMetrics().lineSpacing();
        }
    }
    QToolTip::hideText();
    QTextDocument document;
    if (Qt::mightBeRichText(shown.text))
        document.setHtml(shown.text);
    else
        document.setPlainText(shown.text);
    shown.reads = document.toPlainText().remove(QChar(0x2060));
    return shown;
}

} // namespace
