#include "core/mINIFile.h"

// Placeholder until the reader and writer land.
namespace bindex {

struct IniSnapshot::Data
{
};

QString ReadIniValue(const QString &, const QString &, const QString &defaultValue, const QString &)
{
    return defaultValue;
}

bool WriteIniValue(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

IniSnapshot::IniSnapshot() = default;
IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot &&) noexcept = default;
IniSnapshot &IniSnapshot::operator=(IniSnapshot &&) noexcept = default;

IniSnapshot IniSnapshot::read(const QString &)
{
    return IniSnapshot();
}

IniSnapshot IniSnapshot::fromBytes(const QByteArray &)
{
    return IniSnapshot();
}

QString IniSnapshot::value(const QString &, const QString &) const
{
    return QString();
}

} // namespace bindex
