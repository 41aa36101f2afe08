#include "core/ReplaceFile.h"

namespace bindex {

bool OpenReplacing(QSaveFile &file)
{
    file.setDirectWriteFallback(false);
    return file.open(QIODevice::WriteOnly);
}

bool CommitReplacing(QSaveFile &file)
{
    // The last bytes may still sit in the device's buffer, and commit() does not notice when
    // flushing them fails (a full disk): it would put a short file in place of the old one.
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace bindex
