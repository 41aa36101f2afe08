#include "core/files/FailureReason.h"

namespace bindex {

bool Fail(FailureReason *why, Failure kind, const QString &detail)
{
    if (why)
        *why = { kind, detail };
    return false;
}

QString FailureText(const FailureReason &reason)
{
    switch (reason.kind) {
    case Failure::Unknown:
        return QString();
    case Failure::ReadOnly:
        return QStringLiteral("The file is read-only (write-protected).");
    case Failure::KeptCopyFolder:
        return QStringLiteral("The file is written in place, and the folder ") + reason.detail
            + QStringLiteral(", where the old contents are kept meanwhile, cannot be written.");
    case Failure::NameIsALink:
        return QStringLiteral("The name ") + reason.detail
            + QStringLiteral(" is a link to another file; a copy is written only as a file of its own.");
    }
    return QString();
}

QString WithReason(const QString &message, const FailureReason &reason)
{
    const QString text = FailureText(reason);
    return text.isEmpty() ? message : message + QStringLiteral("\r\n") + text;
}

} // namespace bindex
