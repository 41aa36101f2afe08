#include "platform/FileCopy.h"

#include "core/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

namespace bindex {

bool FileCopy(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    // A directory in the target's place would only fail at the rename, after the whole copy.
    if (QFileInfo(target).isDir())
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;

    QSaveFile out(target);
    if (!OpenReplacing(out))
        return false;

    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    return CommitReplacing(out);
}

} // namespace bindex
