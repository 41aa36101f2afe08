#pragma once
// What the locate and backup dialogs share apart from their handlers: the window's frame and
// colours, their labels and buttons, and the keys that no button answers.

#include <QRect>
#include <QString>

class QDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace bindex {

// Caption, grey background, fixed single border without minimise or maximise button, the
// designed size, centred on the screen.
void SetUpFileDialog(QDialog *dialog, const QString &caption);

// A label with black text on a transparent background; the notice wraps.
QLabel *MakeDialogLabel(
    QWidget *parent, const QString &name, const QString &text, const QRect &place, bool wrap = false);

// A button that is neither default nor cancel button: Enter presses it only while it has the focus.
QPushButton *MakeDialogButton(QWidget *parent, const QString &name, const QString &text, const QRect &place);

// Enter and Escape that reach the dialog itself press no button and close nothing; Enter on a
// focused button presses that button. True when the key was taken.
bool HandleDialogKey(QKeyEvent *event, QWidget *focus);

} // namespace bindex
