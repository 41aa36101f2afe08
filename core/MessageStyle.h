#pragma once
// The kinds of box the program shows and asks with. The values are the classic message box codes,
// so that a box reads in the program's code as it is written in the window designs.

namespace bindex {

// The icon of a message box with one OK button.
enum class MessageStyle {
    Critical = 16,
    Information = 64,
};

// The buttons of a question box.
enum class QuestionButtons {
    YesNoCancel = 3,
    YesNo = 4,
};

// The button a question box was answered with. Escape and the close box answer No when the box
// has Yes and No, Cancel when it has Cancel too.
enum class Answer {
    Cancel = 2,
    Yes = 6,
    No = 7,
};

} // namespace bindex
