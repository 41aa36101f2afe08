#pragma once

namespace bindex {

// The two kinds of message box the program shows; the values are the classic style codes.
enum MessageStyle : int {
    Critical = 16,
    Information = 64,
};

} // namespace bindex
