#include "core/files/FailureReason.h"

#include "core/files/FileLimits.h"

namespace bindex {

namespace {

// 'ą' (U+0105): the character as it looks, where it can be seen, and its number.
QString CharacterName(const QString &character)
{
    const char32_t code
        = character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(character[0], character[1])
        : (character.isEmpty() ? 0 : character[0].unicode());
    const QString number = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    const bool visible = QChar::isPrint(code) && !QChar::isSpace(code);
    return visible ? QLatin1Char('\'') + character + QStringLiteral("' (") + number + QLatin1Char(')')
                   : number;
}

} // namespace

bool Fail(FailureReason *why, Failure kind, const QString &detail, const QString &extra)
{
    if (why && why->kind == Failure::Unknown)
        *why = { kind, detail, extra };
    return false;
}

QString FailureText(const FailureReason &reason)
{
    switch (reason.kind) {
    case Failure::Unknown:
        return QString();
    case Failure::DiskFull:
        return QStringLiteral("The disk is full, or you have used up your share of it (your quota).");
    case Failure::FileSizeLimit:
        return QStringLiteral(
            "The system's limit on the size of the files this program may write was reached.");
    case Failure::ReadOnly:
        return QStringLiteral("The file is read-only (write-protected).");
    case Failure::FolderNotWritable:
        return QStringLiteral("The folder ") + reason.detail + QStringLiteral(" may not be written.");
    case Failure::FolderMissing:
        return QStringLiteral("The folder ") + reason.detail + QStringLiteral(" is not there any more.");
    case Failure::KeptCopyFolder:
        return QStringLiteral("The file is written in place, and the folder ") + reason.detail
            + QStringLiteral(", where the old contents are kept meanwhile, cannot be written.");
    case Failure::KeptChanging:
        return QStringLiteral("Another program kept changing ") + reason.detail
            + QStringLiteral(" while it was being written. Try again when that program is done.");
    case Failure::HeldElsewhere:
        return QStringLiteral("Another save of ") + reason.detail
            + QStringLiteral(" did not finish in time. Try again in a moment.");
    case Failure::FileTooLarge:
        return QStringLiteral("The file ") + reason.detail + QStringLiteral(" is larger than the ")
            + QString::number(MaxFileSize / (1024 * 1024))
            + QStringLiteral(" MB this program reads or writes.");
    case Failure::CharacterNotStorable:
        return QStringLiteral("The character ") + CharacterName(reason.detail)
            + QStringLiteral(" cannot be stored in this file's ") + reason.extra + QLatin1Char('.');
    case Failure::BecomesUtf8:
        return QStringLiteral("The change would make this file's ") + reason.extra
            + QStringLiteral(" read as UTF-8, and its text would no longer read as it was written.");
    case Failure::SourceMissing:
        return QStringLiteral("The file ") + reason.detail + QStringLiteral(" is not there any more.");
    case Failure::SourceNotAFile:
        return reason.detail + QStringLiteral(" is not an ordinary file.");
    case Failure::NameIsALink:
        return QStringLiteral("The name ") + reason.detail
            + QStringLiteral(" is a link to another file; a copy is written only as a file of its own.");
    case Failure::NameIsAFolder:
        return QStringLiteral("A folder has the name ") + reason.detail + QLatin1Char('.');
    }
    return QString();
}

QString WithReason(const QString &message, const FailureReason &reason)
{
    const QString text = FailureText(reason);
    return text.isEmpty() ? message : message + QStringLiteral("\r\n") + text;
}

} // namespace bindex
