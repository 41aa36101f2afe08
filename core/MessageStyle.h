#pragma once
// The kinds of box the program shows and asks with, and their titles. The values are the classic
// message box codes (16 the critical icon, 64 the information icon, 1, 3 and 4 the button sets, 1,
// 2, 6 and 7 the answers).

#include <QString>

namespace bindex {

// The title of every error box and every input reminder.
inline const QString ErrorTitle = QStringLiteral("Error");
// The title of the program's questions and notices: its name.
inline const QString ProgramTitle = QStringLiteral("Bindex");

// The icon of a message box with one OK button.
enum class MessageStyle {
    Critical = 16,
    Information = 64,
};

// The buttons of a question box.
enum class QuestionButtons {
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
};

// The button a question box was answered with. Escape and the close box answer No when the box
// has Yes and No only, Cancel when it has Cancel.
enum class Answer {
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

} // namespace bindex
