#pragma once
// The KeyPress event of a text box: the handler sees the character code of each typed key before
// the box inserts it, also when the box is read-only, and discards the key by setting the code to 0.
//
// Keys that type no character (arrows, Delete, Home, function keys, modifiers alone) raise no
// KeyPress and reach the box untouched. Backspace, Tab, Enter and Escape come as 8, 9, 13 and 27;
// Ctrl with a letter as its control code (Ctrl+V as 22), as the classic text box reports them.
// Text that dead keys, compose sequences or an input method commit comes one character at a time
// too; only the characters the handler lets through are inserted.

#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;

namespace bindex {

// The character code a key event types, or -1 when it types none.
int KeyPressCode(const QKeyEvent *event);

// The Enter key: the main one (Return) or the numeric keypad's, whatever modifiers are held.
bool IsEnterKey(const QKeyEvent *event);

// The Enter key alone: no modifier held but the keypad's, which its own Enter key comes with.
bool IsPlainEnterKey(const QKeyEvent *event);

// Calls `handler` for every key typed into `box`. Owned by the box.
void ConnectKeyPress(QLineEdit *box, std::function<void(int &code)> handler);

} // namespace bindex
