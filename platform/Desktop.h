#pragma once
// The desktop's side of the program: message boxes, question boxes, opening a web address, the
// warning beep and ending the program. Tests install a DesktopRecorder, which takes note of each
// request instead of showing a modal box, starting a browser, sounding or quitting, and answers
// questions with the answers the test gave it in advance.

#include "core/MessageStyle.h"

#include <QList>
#include <QString>

namespace bindex {

// Whether the player can select a message's text with the mouse or the keyboard, to copy it.
enum class TextSelection { Fixed, Selectable };

// Modal message box with one OK button and the style's icon. The text is shown as plain text.
void MsgBox(const QString &text, MessageStyle style, const QString &title,
    TextSelection selection = TextSelection::Fixed);

// Modal question box with the question icon, the buttons Yes and No (and Cancel with
// YesNoCancel), or OK and Cancel with OkCancel, `defaultButton` pressed by Enter, and the plain
// text `text`; returns the button pressed. Escape and the close box answer No for YesNo and Cancel
// for the others; a default that is not one of the buttons makes that answer the default too.
Answer QuestionBox(const QString &text, QuestionButtons buttons, Answer defaultButton, const QString &title);

// What Escape answers for these buttons.
Answer EscapeAnswer(QuestionButtons buttons);

// Asks the desktop to open the address with its default program. Where nothing opens it (a
// desktop without a browser), a message says so and shows the address on a line of its own, as
// text that can be selected and copied into a browser by hand.
void OpenLink(const QString &address);

// "No web browser could be found to open this address. ..." and the address on a line of its own.
QString LinkNotOpenedMessage(const QString &address);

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
    TextSelection selection = TextSelection::Fixed;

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
// with an answer that is not one of the box's buttons, it is answered as Escape answers it. With
// `linksFail` every link is recorded and then fails to open, as on a desktop without a browser.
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
    bool linksFail = false;
    int beeps = 0;
    int endRequests = 0;

private:
    DesktopRecorder *m_previous;
};

} // namespace bindex
