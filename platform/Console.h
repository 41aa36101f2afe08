#pragma once
// Where the program's few lines of text (--help, --version, a wrong option) go. On Linux a program
// simply writes to its standard output and error. A Windows program of the graphical kind gets no
// console: started from a console window, it writes into that window (it attaches to its
// caller's console); started with its output redirected (a pipe, a file), it writes there.

#include <QString>

#include <cstdio>

namespace bindex {

// Makes stdout and stderr reach the caller, once, before anything is printed.
void UseCallersConsole();

// Writes `text` to `stream` in the encoding of the caller's terminal, and flushes it.
void PrintText(std::FILE *stream, const QString &text);

} // namespace bindex
