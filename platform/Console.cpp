#include "platform/Console.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace bindex {

void UseCallersConsole()
{
#ifdef Q_OS_WIN
    static bool done = false;
    if (done)
        return;
    done = true;
    // Handles handed down by the caller (a pipe, a file, a terminal under the compatibility
    // layer) are used as they are; only a program started with none looks for a console.
    const auto handed = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE
            && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    const bool out = handed(STD_OUTPUT_HANDLE);
    const bool err = handed(STD_ERROR_HANDLE);
    if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (!err)
        (void)std::freopen("CONOUT$", "w", stderr);
#endif
}

void PrintText(std::FILE *stream, const QString &text)
{
    UseCallersConsole();
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace bindex
