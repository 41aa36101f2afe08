#pragma once
// The limits every file access of the program keeps to, whatever file it is handed.

#include <QtGlobal>

namespace bindex {

// The largest file the program reads, writes or copies. A user.ini holds some tens of kilobytes;
// anything near this size is not a profile, and reading it whole would only exhaust memory.
inline constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

// Makes a write beyond the process's file-size limit fail like a full disk, instead of the system
// ending the program on the spot. Called once at start-up, before anything is written.
void IgnoreFileSizeSignal();

} // namespace bindex
