#pragma once
// Why a save, a backup or a restore did not happen: a kind, with the detail that names what it is
// about, and the sentence that tells the player, shown on a line of its own under the message that
// says what did not happen. The file machinery fills one in where the caller hands it over.

#include <QString>

namespace bindex {

enum class Failure {
    // Nothing more to say than that it failed.
    Unknown,
    // The file may not be written: its mode (Unix) or read-only attribute (Windows) says so, or the
    // medium it is on is read-only.
    ReadOnly,
    // A backup or safety copy would be written through a symbolic link at the chosen name.
    NameIsALink,
    // A save that must write the file in place could not keep the copy of its old contents in the
    // player's data folder (detail: that folder).
    KeptCopyFolder,
};

struct FailureReason
{
    Failure kind = Failure::Unknown;
    // What the sentence names: a path, a character, a program.
    QString detail;
};

// Sets `*why` (when given) to `kind` with `detail`; false, for the caller to return.
bool Fail(FailureReason *why, Failure kind, const QString &detail = QString());

// The sentence for the player; "" for Unknown.
QString FailureText(const FailureReason &reason);

// `message`, and the reason's sentence on a line of its own when there is one.
QString WithReason(const QString &message, const FailureReason &reason);

} // namespace bindex
