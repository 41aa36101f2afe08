// Arbitrary profile bytes, then one entry written with a section, entry name and value taken from
// the input. Properties:
// - before and after the write, the parse-once reading answers exactly as ReadIniValue does;
// - a name or value the writer must refuse (a line break, NUL, a character the file's encoding
//   cannot hold, a UTF-16 file that is not whole text) gives false and leaves every byte;
// - otherwise the write succeeds, or, for an 8-bit file that it would turn into UTF-8, is refused
//   and leaves every byte; a written value reads back (trimmed, one pair of quotes off, at most
//   254 characters), and every line of the old file's text but the entry's own is still there, in
//   order, in the file's encoding.
//
// Input layout: three length bytes (section, entry name, value), those bytes, then the file. The
// high bit of the first length byte takes the three as UTF-8, otherwise as 8-bit text.

#include "core/files/TextEncoding.h"
#include "core/files/mINIFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace bindex;

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(const QByteArray &b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && isBlank(b[s]))
        ++s;
    while (e > s && isBlank(b[e - 1]))
        --e;
    return b.mid(s, e - s);
}

bool hasBreak(const QByteArray &b)
{
    return b.contains('\r') || b.contains('\n');
}

QString trimmedBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

// The encoding names and values are scanned in: UTF-8 for a UTF-16 file.
TextEncoding scannedEncoding(const QByteArray &file, bool *writable)
{
    *writable = true;
    const TextEncoding encoding = DetectTextEncoding(file);
    if (encoding != TextEncoding::Utf16LittleEndian && encoding != TextEncoding::Utf16BigEndian)
        return encoding;
    DecodeText(QByteArrayView(file).sliced(Utf16MarkSize), encoding, writable);
    return TextEncoding::Utf8;
}

// The bytes the scanner sees: a UTF-16 file's text as UTF-8.
QByteArray scannedBytes(const QByteArray &file)
{
    const TextEncoding encoding = DetectTextEncoding(file);
    if (encoding != TextEncoding::Utf16LittleEndian && encoding != TextEncoding::Utf16BigEndian)
        return file;
    return DecodeText(QByteArrayView(file).sliced(Utf16MarkSize), encoding).toUtf8();
}

// Lines split at CR LF, LF or CR, without their line breaks.
std::vector<QByteArray> lines(const QByteArray &b)
{
    std::vector<QByteArray> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' || b[i] == '\n') {
            out.push_back(b.mid(start, i - start));
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < b.size())
        out.push_back(b.mid(start));
    return out;
}

// True when all of `old` but at most one line appears in `now`, in order.
bool keepsAllButOne(const std::vector<QByteArray> &old, const std::vector<QByteArray> &now)
{
    const size_t n = old.size(), m = now.size();
    // prefix[i]: position in `now` after greedily matching old[0, i); m + 1 when impossible.
    std::vector<size_t> prefix(n + 1, m + 1);
    prefix[0] = 0;
    for (size_t i = 0, j = 0; i < n; ++i) {
        while (j < m && now[j] != old[i])
            ++j;
        if (j == m)
            break;
        prefix[i + 1] = ++j;
    }
    if (prefix[n] <= m)
        return true;
    // suffix[i]: position in `now` where a greedy match of old[i, n) from the back starts.
    std::vector<long> suffix(n + 1, -1);
    suffix[n] = long(m);
    for (size_t i = n, j = m; i > 0; --i) {
        while (j > 0 && now[j - 1] != old[i - 1])
            --j;
        if (j == 0)
            break;
        suffix[i - 1] = long(--j);
    }
    for (size_t k = 0; k < n; ++k) {
        if (prefix[k] <= m && suffix[k + 1] >= 0 && prefix[k] <= size_t(suffix[k + 1]))
            return true;
    }
    return false;
}

bool isAsciiText(const QByteArray &b)
{
    for (const char c : b) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString &workFile()
{
    // tmpfs where there is one: a save flushes to disk, which would make the run crawl.
    static const QString file = []() -> QString {
        const QString base
            = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return base + QStringLiteral("/fuzz_ini_%1.ini").arg(::getpid());
    }();
    static const bool removedAtExit = std::atexit([] { QFile::remove(workFile()); }) == 0;
    (void)removedAtExit;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const char *p = reinterpret_cast<const char *>(data);
    const size_t lengths[3] = { size_t(data[0] % 40), size_t(data[1] % 40), size_t(data[2]) };
    size_t at = 3;
    QByteArray parts[3];
    for (int i = 0; i < 3; ++i) {
        const size_t n = std::min(lengths[i], size - at);
        parts[i] = QByteArray(p + at, qsizetype(n));
        at += n;
    }
    const QByteArray old(p + at, qsizetype(size - at));
    const auto text = [utf8 = (data[0] & 0x80) != 0](const QByteArray &b) {
        return utf8 ? QString::fromUtf8(b) : DecodeText(b, TextEncoding::EightBit);
    };
    const QString section = text(parts[0]);
    const QString key = text(parts[1]);
    const QString value = text(parts[2]);

    const QString &file = workFile();
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(old) != old.size())
            return 0;
    }
    const IniSnapshot before = IniSnapshot::fromBytes(old);
    check(before.section(section).value(key) == ReadIniValue(section, key, QString(), file),
        "snapshot before the write");

    // What the writer sees, in bytes of the file's encoding.
    bool writable = true;
    const TextEncoding encoding = scannedEncoding(old, &writable);
    const QChar nul(u'\0');
    const std::optional<QByteArray> s8 = EncodeText(section, encoding);
    const std::optional<QByteArray> k8 = EncodeText(key, encoding);
    const std::optional<QByteArray> v8 = EncodeText(value, encoding);
    bool refuse
        = !writable || !s8 || !k8 || !v8 || section.contains(nul) || key.contains(nul) || value.contains(nul);
    if (!refuse) {
        const QByteArray s = trimmedBlanks(*s8);
        const QByteArray k = trimmedBlanks(*k8);
        refuse = s.isEmpty() || s.contains(']') || hasBreak(s) || k.isEmpty() || k.front() == ';'
            || k.front() == '[' || k.contains('=') || hasBreak(k) || hasBreak(*v8);
    }

    const bool written = WriteIniValue(section, key, value, file);
    const QByteArray now = readAll(file);
    if (refuse) {
        check(!written, "refused write reported success");
        check(now == old, "refused write changed the file");
        return 0;
    }
    if (!written) {
        check(encoding == TextEncoding::EightBit, "write failed");
        check(now == old, "refused write changed the file");
        check(EightBitOrUtf8(now) == TextEncoding::EightBit, "refused write changed the file");
        return 0;
    }

    QString expected = trimmedBlanks(value);
    if (expected.size() >= 2 && (expected.front() == u'"' || expected.front() == u'\'')
        && expected.back() == expected.front())
        expected = expected.mid(1, expected.size() - 2);
    expected = FirstCodePoints(expected, MaxIniValueLength).toString();
    const QString got = ReadIniValue(section, key, QString(), file);
    check(got == expected, "value does not read back");

    check(keepsAllButOne(lines(scannedBytes(old)), lines(scannedBytes(now))),
        "a line of the old file was lost");
    check(DetectTextEncoding(old) == DetectTextEncoding(now) || isAsciiText(scannedBytes(now))
            || (old.isEmpty() && DetectTextEncoding(now) == TextEncoding::EightBit),
        "the write changed the file's encoding");
    const IniSnapshot after = IniSnapshot::fromBytes(now);
    check(after.section(section).value(key) == got, "snapshot after the write");
    return 0;
}
