#include "core/FileLock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

namespace bindex {

QString CanonicalFilePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file still to be created: its directory decides which file it will be.
    const QString directory = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!directory.isEmpty())
        return QDir(directory).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

FileLock::FileLock(const QString &path, int waitMs)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return;
    const QString directory = base + QStringLiteral("/locks");
    if (!QDir().mkpath(directory))
        return;
    const QByteArray name
        = QCryptographicHash::hash(CanonicalFilePath(path).toUtf8(), QCryptographicHash::Sha1).toHex();
    auto lock = std::make_unique<QLockFile>(
        directory + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".lock"));
    // A save of a large file may take longer than any fixed age; only a holder that no longer
    // runs makes a lock stale.
    lock->setStaleLockTime(0);
    // QLockFile's own wait sleeps longer and longer, up to seconds: a save would wait far beyond
    // the few milliseconds another save takes. Short, slightly varied naps let two busy writers
    // take turns.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return;
        }
        if (lock->error() == QLockFile::PermissionError || deadline.hasExpired())
            return;
        QThread::msleep(1 + QRandomGenerator::global()->bounded(8));
    }
}

FileLock::~FileLock() = default;

bool FileLock::isLocked() const
{
    return m_lock != nullptr;
}

} // namespace bindex
