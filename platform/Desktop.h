#pragma once
// The desktop's side of the program: message boxes, question boxes, opening a web address, the
// warning beep and ending the program. Tests install a DesktopRecorder, which takes note of each
// request instead of showing a modal box, starting a browser, sounding or quitting, and answers
// questions with the answers the test gave it in advance.

#include "core/MessageStyle.h"

#include <QList>
#include <QString>

namespace bindex {

// Modal message box with one OK button and the style's icon. The text is shown as plain text.
void MsgBox(const QString &text, MessageStyle style, const QString &title);

// Modal question box with the question icon, the buttons Yes and No (and Cancel with
// YesNoCancel), or OK and Cancel with OkCancel, `defaultButton` pressed by Enter, and the plain
// text `text`; returns the button pressed. Escape and the close box answer No for YesNo and Cancel
// for the others; a default that is not one of the buttons makes that answer the default too.
Answer QuestionBox(const QString &text, QuestionButtons buttons, Answer defaultButton, const QString &title);

// What Escape answers for these buttons.
Answer EscapeAnswer(QuestionButtons buttons);

// Asks the desktop to open the address with its default program; the result is ignored.
void OpenLink(const QString &address);

void Beep();

// The name of the operating system the program runs on, as the about window names it: "Windows",
// "Linux", "macOS", or the kernel's own name elsewhere.
QString OperatingSystemName();

// Ends the program at once: every window goes with it and no close handler of another window runs.
void EndProgram();

struct ShownMessage
{
    QString text;
    MessageStyle style;
    QString title;

    friend bool operator==(const ShownMessage &, const ShownMessage &) = default;
};

struct AskedQuestion
{
    QString text;
    QString title;
    QuestionButtons buttons;
    Answer defaultButton;

    friend bool operator==(const AskedQuestion &, const AskedQuestion &) = default;
};

// While one exists, the functions above record what they were asked to do and return. A question
// takes the first of `answers` (which a test fills before the question comes); with none left, or
// with an answer that is not one of the box's buttons, it is answered as Escape answers it.
class DesktopRecorder
{
public:
    DesktopRecorder();
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder &) = delete;
    DesktopRecorder &operator=(const DesktopRecorder &) = delete;

    QList<ShownMessage> messages;
    QList<AskedQuestion> questions;
    QList<Answer> answers;
    QStringList links;
    int beeps = 0;
    int endRequests = 0;

private:
    DesktopRecorder *m_previous;
};

} // namespace bindex
