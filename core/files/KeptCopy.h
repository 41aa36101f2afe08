#pragma once
// The copies that saves written in place keep of a file's old contents (ReplaceFile writes a file
// in place where a rename cannot serve). A copy lies in the per-user data folder's "kept" folder
// (UserDataFolder()/kept) under the file's name, a time and six random letters, beside a record of
// the file it came from. It goes once the new bytes are safely written, and is put back on a
// failure; a copy left by an interrupted save is found at the next start.

#include <QList>
#include <QString>

namespace bindex {

class FileHandle;

// A save that was cut off while it wrote into the file itself.
struct InterruptedSave
{
    QString path; // the file the save wrote
    QString copy; // where the file's contents from before that save are kept
};

// The interrupted saves not yet reported. Each is given once: its record goes, its copy stays (for
// 30 days from then). A save cut off before it wrote anything, whose file still holds what the
// copy holds, is none: its copy goes too.
QList<InterruptedSave> TakeInterruptedSaves();

// "An earlier save of <path> was interrupted. Its previous contents are kept in <copy>."
QString InterruptedSaveMessage(const InterruptedSave &save);

// The one notice of the start for every save that was interrupted: the one save's message, or a
// list of the files, each with its copy. A copy named in an earlier notice goes after 30 days.
QString InterruptedSavesMessage(const QList<InterruptedSave> &saves);

// The old contents of one file being written in place, kept until the new ones are safely
// written. Owned by the save that writes the file.
class KeptCopy
{
public:
    // Copies what `file` holds into the kept folder and records that it came from `target`; false,
    // with nothing left behind, when that cannot be done.
    bool keep(const QString &target, const FileHandle &file);

    // The folder the copies go to; "" where the system names no data folder.
    static QString folder();

    // Puts the kept contents back into `file`, cut to `size` bytes.
    bool restore(FileHandle &file, qint64 size) const;

    // The copy first: a record without its copy is dropped at the next start, a copy without its
    // record would stay unnoticed.
    void discard();

private:
    QString m_copy;
    QString m_record;
};

} // namespace bindex
