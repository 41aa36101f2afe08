#include "platform/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    // Without this, QSaveFile falls back to writing into the target itself where it cannot create
    // a temporary file beside it, and a failure halfway would destroy the older copy.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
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
    // The last piece may still sit in the device's buffer, and commit() does not notice when
    // flushing it fails (a full medium): it would put a short file in place of the older backup.
    if (!out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace bindex
