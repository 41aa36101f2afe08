#include "core/files/FileLimits.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace bindex {

void IgnoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace bindex
