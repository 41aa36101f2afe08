#pragma once
// Why a save, a backup or a restore did not happen: a kind, with the detail that names what it is
// about, and the sentence that tells the player, shown on a line of its own under the message that
// says what did not happen. The file machinery fills one in where the caller hands it over; the
// first reason found is the one that is kept.

#include <QString>

namespace bindex {

enum class Failure {
    // Nothing more to say than that it failed.
    Unknown,
    // The disk, or the player's share of it (a quota), has no room left.
    DiskFull,
    // The system's limit on the size of the files this program may write was reached.
    FileSizeLimit,
    // The file may not be written: its mode (Unix) or read-only attribute (Windows) says so, or the
    // medium it is on is read-only.
    ReadOnly,
    // A new file cannot be made in the folder (detail: the folder).
    FolderNotWritable,
    // The folder a file is written to is not there (any more) (detail: the folder).
    FolderMissing,
    // A save that must write the file in place could not keep the copy of its old contents in the
    // player's data folder (detail: that folder).
    KeptCopyFolder,
    // Another program changed the file again each time a save had read it (detail: the file).
    KeptChanging,
    // Another save of the same file held it for longer than a save waits (detail: the file).
    HeldElsewhere,
    // The file is larger than the program reads or writes (detail: the file).
    FileTooLarge,
    // The text holds a character that the file's encoding cannot store (detail: the character;
    // extra: the encoding, as EncodingDescription gives it).
    CharacterNotStorable,
    // The change would make an 8-bit file read as UTF-8 (extra: the encoding).
    BecomesUtf8,
    // The file to be copied is not there (any more) (detail: the file).
    SourceMissing,
    // The file to be copied is not an ordinary file (detail: the file).
    SourceNotAFile,
    // A backup or safety copy would be written through a symbolic link at the chosen name.
    NameIsALink,
    // A folder has the name that a copy would be written to (detail: that name).
    NameIsAFolder,
};

struct FailureReason
{
    Failure kind = Failure::Unknown;
    // What the sentence names: a path, a character, a program.
    QString detail;
    // A second detail, where the sentence needs one.
    QString extra;
};

// Sets `*why` (when given, and when no reason was found before) to `kind` with `detail` and
// `extra`; false, for the caller to return.
bool Fail(
    FailureReason *why, Failure kind, const QString &detail = QString(), const QString &extra = QString());

// The sentence for the player; "" for Unknown.
QString FailureText(const FailureReason &reason);

// `message`, and the reason's sentence on a line of its own when there is one.
QString WithReason(const QString &message, const FailureReason &reason);

} // namespace bindex
