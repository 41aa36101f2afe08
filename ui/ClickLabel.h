#pragma once
// The one clickable label of the windows: the on-screen keys, the legend, the status line and
// the links are labels that answer a click.

#include <QLabel>
#include <QString>

namespace bindex {

// Whether `text` (each of its lines) fits on one row of a tooltip on the screen `widget` is on.
bool ToolTipFitsOneRow(const QString &text, const QWidget *widget);

// A plain text as the tooltip of `widget` shows it. As it is, wherever Qt takes it for plain text:
// Qt then shows it on one row, as wide as it needs, where rich text would be wrapped into a
// narrow box. A text that Qt would take for markup ("Say <b>go</b>") is held as rich text with
// every character escaped and every blank kept, one row again; only one too long for a row of the
// screen is let wrap at its blanks.
QString PlainToolTip(const QString &text, const QWidget *widget);

// A label that answers clicks: Click comes on the release of the
// left button over the label after a press on it, once per double click. A label nobody listens to
// leaves the mouse to its window. Caption and tooltip are shown as the plain text they hold:
// binding lines are typed by players and may contain "<", and a stored path may hold "<" or
// "&lt;"; shown as rich text, a line such as "Say <b>go</b>" would not read as what is stored.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Border { None, Single };

    explicit ClickLabel(QWidget *parent, Border border = Border::None);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    // What a tooltip shows for toolTip(): PlainToolTip by default.
    virtual QString toolTipText() const;

private:
    bool clickable() const;

    Border m_border;
    bool m_pressed = false;
};

} // namespace bindex
