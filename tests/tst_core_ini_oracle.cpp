// Our profile reader and writer against the system's own profile service, on Windows: every golden
// profile and a few thousand random profile-like files are read through both, then written through
// each on a copy of its own, and both resulting files are read back through both. Values are
// compared, never bytes: the service lays a file out in its own way.
//
// Under the compatibility layer the service differs from Windows in the ways listed in
// layerDifferences(); a case that meets one of them is not compared there, and only there. Files on
// which our reader and Windows' service read apart by design (readApartByDesign()) are compared
// nowhere, and the random files never hold them.

#include "FileLinks.h"
#include "TestFiles.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

using namespace bindex;

namespace {

// How many random files a run compares: enough to meet every kind of line the generator makes in
// many combinations, few enough for a run of a minute or two under the compatibility layer, where
// each file costs some 40 ms (most of it our own careful save and the service's file handling).
constexpr int RandomFileCount = 2500;
// Under the compatibility layer, where the suite runs on every change, fewer: a run then meets
// every kind of line still, in fewer combinations.
constexpr int RandomFileCountUnderLayer = 1000;

const QString Input = QStringLiteral("Engine.Input");
const QString Line = QStringLiteral("Fire|CommoHand|CommoSendMessage 2");

struct Entry
{
    QString section;
    QString key;
};

struct Write
{
    Entry entry;
    QString value;
    QString readsBack; // what a read of the written entry gives
};

// One file, the entries read from it, and the entry written into it.
struct Case
{
    QByteArray bytes;
    std::vector<Entry> reads;
    Write write;
};

#ifdef Q_OS_WIN
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}
#endif

// The service's reading of one value, with room for as many characters as ReadIniValue returns.
QString serviceRead(const Entry &entry, const QString &file)
{
#ifdef Q_OS_WIN
    wchar_t buffer[MaxIniValueLength + 1];
    const DWORD size = ::GetPrivateProfileStringW(
        wide(entry.section), wide(entry.key), L"", buffer, DWORD(std::size(buffer)), wide(native(file)));
    return QString::fromWCharArray(buffer, int(size));
#else
    Q_UNUSED(entry);
    Q_UNUSED(file);
    return QString();
#endif
}

bool serviceWrite(const Write &write, const QString &file)
{
#ifdef Q_OS_WIN
    return ::WritePrivateProfileStringW(
        wide(write.entry.section), wide(write.entry.key), wide(write.value), wide(native(file)));
#else
    Q_UNUSED(write);
    Q_UNUSED(file);
    return false;
#endif
}

bool sameEntry(const Entry &a, const Entry &b)
{
    return a.section.trimmed().compare(b.section.trimmed(), Qt::CaseInsensitive) == 0
        && a.key.trimmed().compare(b.key.trimmed(), Qt::CaseInsensitive) == 0;
}

// Bytes as a C string literal shows them, for a failure message.
QString shown(const QByteArray &bytes)
{
    QString text = QStringLiteral("\"");
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (c == '\r')
            text += QLatin1String("\\r");
        else if (c == '\n')
            text += QLatin1String("\\n");
        else if (c == '\t')
            text += QLatin1String("\\t");
        else if (c == '\\' || c == '"')
            text += QLatin1Char('\\') + QLatin1Char(c);
        else if (u < 0x20 || u >= 0x7F)
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    return text + QLatin1Char('"');
}

QString shown(const QString &text)
{
    return shown(text.toUtf8());
}

// The lines of a file, each without its line break (CR LF, LF or a lone CR), trimmed of blanks.
std::vector<QByteArrayView> trimmedLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        QByteArrayView line = bytes.sliced(start, i - start);
        while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
            line = line.sliced(1);
        while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        lines.push_back(line);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// The file's text as UTF-8, so that the lines of a UTF-16 file are looked at as those of any other.
QByteArray textOf(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return bytes;
    return QString(QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2))).toUtf8();
}

bool headerWithSecondBracket(const Case &c)
{
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        if (line.startsWith('[') && line.count(']') > 1)
            return true;
    }
    return false;
}

// A line that is neither blank, nor a comment, nor a header, nor holds "=", and names an entry that
// a later line of its section holds or that the case writes.
bool bareNameBeforeEntry(const Case &c)
{
    const auto named
        = [](QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    const QByteArray written = c.write.entry.key.trimmed().toLatin1();
    std::vector<QByteArrayView> bare;
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        if (line.startsWith('[')) {
            bare.clear();
        } else if (!line.isEmpty() && !line.startsWith(';')) {
            const qsizetype equals = line.indexOf('=');
            if (equals < 0) {
                if (named(line, written))
                    return true;
                bare.push_back(line);
                continue;
            }
            QByteArrayView name = line.first(equals);
            while (!name.isEmpty() && (name.back() == ' ' || name.back() == '\t'))
                name.chop(1);
            for (const QByteArrayView b : bare) {
                if (named(b, name))
                    return true;
            }
        }
    }
    return false;
}

// The value of an entry line, as it stands after "=" and the blanks that follow it.
std::optional<QByteArrayView> valueOf(QByteArrayView trimmedLine)
{
    const qsizetype equals = trimmedLine.indexOf('=');
    if (equals < 0 || trimmedLine.startsWith('[') || trimmedLine.startsWith(';'))
        return std::nullopt;
    QByteArrayView value = trimmedLine.sliced(equals + 1);
    while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
        value = value.sliced(1);
    return value;
}

bool quotedValueWithNul(const Case &c)
{
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        const std::optional<QByteArrayView> value = valueOf(line);
        if (value && (value->startsWith('"') || value->startsWith('\'')) && value->contains('\0'))
            return true;
    }
    return false;
}

bool emptySectionName(const Case &c)
{
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        if (line.startsWith('[') && line.contains(']')
            && line.sliced(1, line.indexOf(']') - 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool blankBeforeNul(const Case &c)
{
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        const std::optional<QByteArrayView> value = valueOf(line);
        if (value
            && (value->contains(QByteArrayView(" \0", 2)) || value->contains(QByteArrayView("\t\0", 2))))
            return true;
    }
    return false;
}

bool quotedValueOf254(const Case &c)
{
    const QByteArray text = textOf(c.bytes);
    for (const QByteArrayView line : trimmedLines(text)) {
        const std::optional<QByteArrayView> value = valueOf(line);
        if (value && value->size() == MaxIniValueLength + 2
            && (value->front() == '"' || value->front() == '\'') && value->back() == value->front())
            return true;
    }
    return false;
}

// A difference between the compatibility layer's profile service and Windows' own, all of them seen
// under wine 8.0. The example is a file and an entry: read when `value` is null, else written;
// `layerGives` is what the layer gave for it (the value read, or the file's bytes after the write),
// `oursGives` what our reader or writer gives, following the rules of Windows' service that
// core/mINIFile.cpp names. A case that `meets` the difference is not compared under the layer;
// without `meets`, comparing values rather than bytes already allows for it.
struct LayerDifference
{
    const char *what;
    QByteArray example;
    Entry entry;
    QString value;
    QByteArray layerGives;
    QByteArray oursGives;
    bool (*meets)(const Case &);
};

const std::vector<LayerDifference> &layerDifferences()
{
    static const std::vector<LayerDifference> table = {
        { "a header's name ends at the last \"]\" of its line, where Windows ends it at the first",
            "[Engine.Input] ; [old]\r\nF=Fire\r\n", { Input, QStringLiteral("F") }, QString(), "", "Fire",
            headerWithSecondBracket },
        { "a quoted value of exactly the 254 characters a read returns comes back one character short",
            "[Engine.Input]\r\nF=\"" + QByteArray(254, 'x') + "\"\r\n", { Input, QStringLiteral("F") },
            QString(), QByteArray(253, 'x'), QByteArray(254, 'x'), quotedValueOf254 },
        { "a value that starts with a quote and holds a NUL loses its quotes only when the character "
          "before the NUL is the same quote: the value is taken to end at the NUL before its quotes are "
          "looked at, where we take them off the value as the line holds it",
            QByteArrayLiteral("[Engine.Input]\r\nF=\"Fire\0\"\r\n"), { Input, QStringLiteral("F") },
            QString(), "\"Fire", "Fire", quotedValueWithNul },
        { "a line without \"=\" is an entry of that name without a value, which hides a later entry of "
          "the name; Windows takes no entry from such a line (nor lists one for it among a section's keys)",
            "[Engine.Input]\r\nF\r\nF=Fire\r\n", { Input, QStringLiteral("F") }, QString(), "", "Fire",
            bareNameBeforeEntry },
        { "a write rewrites the whole file in a layout of its own: blank lines and the blanks around "
          "names and values go, every line ends in CR LF",
            "[Engine.Input]\n\nF = Jump\nG=Reload\n", { Input, QStringLiteral("F") }, Line,
            "[Engine.Input]\r\nF=" + Line.toLatin1() + "\r\nG=Reload\r\n",
            "[Engine.Input]\n\nF = " + Line.toLatin1() + "\nG=Reload\n", nullptr },
        { "a write cuts every line at its first NUL, so that a value whose NUL follows a blank loses "
          "that blank, which Windows leaves in the lines it does not write",
            QByteArrayLiteral("[Engine.Input]\r\nF=Say \0ammo\r\nG=Reload\r\n"),
            { Input, QStringLiteral("G") }, Line, "[Engine.Input]\r\nF=Say \r\nG=" + Line.toLatin1() + "\r\n",
            QByteArrayLiteral("[Engine.Input]\r\nF=Say \0ammo\r\nG=") + Line.toLatin1() + "\r\n",
            blankBeforeNul },
        { "a write drops the header of a section with an empty name, so that its entries join the "
          "section before it",
            "[Engine.Input]\r\nF=Fire\r\n[]\r\nG=Jump\r\n", { Input, QStringLiteral("F") }, Line,
            "[Engine.Input]\r\nF=" + Line.toLatin1() + "\r\nG=Jump\r\n",
            "[Engine.Input]\r\nF=" + Line.toLatin1() + "\r\n[]\r\nG=Jump\r\n", emptySectionName },
        { "a new entry goes after the comments that end its section, where Windows puts it after the "
          "section's last entry",
            "[Engine.Input]\r\nG=Reload\r\n; end of the keys\r\n", { Input, QStringLiteral("F") }, Line,
            "[Engine.Input]\r\nG=Reload\r\n; end of the keys\r\nF=" + Line.toLatin1() + "\r\n",
            "[Engine.Input]\r\nG=Reload\r\nF=" + Line.toLatin1() + "\r\n; end of the keys\r\n", nullptr },
    };
    return table;
}

// Why our reader and Windows' service read the file apart by design, or nothing. The game writes
// none of these; for what a player's editor may leave, we keep to our own reading:
// - vertical tab, form feed and Ctrl-Z, which the service takes for blanks beside names;
// - a "[" line without "]", which we take for neither a header nor an entry;
// - UTF-8, which the service reads as 8-bit text (and a UTF-8 mark as text of the first line).
const char *readApartByDesign(const QByteArray &bytes)
{
    const QByteArray text = textOf(bytes);
    if (text.contains('\v') || text.contains('\f') || text.contains('\x1A'))
        return "a vertical tab, form feed or Ctrl-Z";
    for (const QByteArrayView line : trimmedLines(text)) {
        if (line.startsWith('[') && !line.contains(']'))
            return "a \"[\" line without \"]\"";
    }
    if (DetectTextEncoding(bytes) == TextEncoding::Utf8)
        return "UTF-8 text";
    return nullptr;
}

// Random files of the shape the game writes and a player's editor leaves behind: the game's
// sections and entries, names in other letter case, blanks, quotes, comments, lines that are no
// entries, every kind of line break, repeated sections and entries, long values and a few odd bytes
// in values and comments. Left out on purpose: what readApartByDesign() names (the odd bytes are
// ones that can never form a UTF-8 sequence).
class ProfileGenerator
{
public:
    explicit ProfileGenerator(quint32 seed)
        : m_random(seed)
    {
    }

    Case next()
    {
        Case c;
        m_eol = pick({ "\r\n", "\r\n", "\r\n", "\n", "\r", "" });
        QByteArray &b = c.bytes;
        if (chance(10))
            b += line(chance(50) ? comment() : entry());
        const int sections = 1 + int(m_random.bounded(4));
        for (int s = 0; s < sections; ++s) {
            b += line(header());
            const int lines = int(m_random.bounded(8));
            for (int l = 0; l < lines; ++l)
                b += line(bodyLine());
        }
        if (chance(25))
            b.chop(b.endsWith("\r\n") ? 2 : (b.endsWith('\n') || b.endsWith('\r')) ? 1 : 0);
        // As an editor saves a profile as "Unicode".
        if (chance(10))
            b = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
                DecodeText(b, TextEncoding::EightBit));
        for (const char *section : Sections) {
            for (const char *key : Keys)
                c.reads.push_back({ varied(section), varied(key) });
        }
        c.reads.push_back({ QStringLiteral("Bindex.Missing"), QStringLiteral("F") });
        const Written &value = pick(Values);
        c.write
            = { { chance(90) ? varied(pick(Sections)) : QStringLiteral("Bindex.New"), varied(pick(Keys)) },
                  QString::fromUtf8(value.written), QString::fromUtf8(value.readsBack) };
        return c;
    }

private:
    struct Written
    {
        const char *written;
        const char *readsBack;
    };
    static constexpr const char *Sections[] = { "Engine.Input", "Engine.PlayerInput", "Engine.Engine" };
    static constexpr const char *Keys[] = { "F", "G", "Numpad0", "Aliases[0]", "bInvertMouse" };
    static constexpr Written Values[] = {
        { "Fire|CommoHand|CommoSendMessage 2", "Fire|CommoHand|CommoSendMessage 2" },
        { "Jump", "Jump" },
        { "", "" },
        { "\"Duck\"", "Duck" },
        { "Say need  ammo", "Say need  ammo" },
        { "a=b ; c", "a=b ; c" },
        { "Caf\xC3\xA9", "Caf\xC3\xA9" },
    };

    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

    template <typename T> T pick(std::initializer_list<T> list)
    {
        return list.begin()[m_random.bounded(int(list.size()))];
    }
    template <typename T, size_t N> const T &pick(const T (&array)[N])
    {
        return array[m_random.bounded(int(N))];
    }

    QByteArray line(const QByteArray &text)
    {
        return text + (m_eol.isEmpty() ? QByteArray(pick({ "\r\n", "\n", "\r" })) : m_eol);
    }

    QByteArray blanks()
    {
        if (!chance(20))
            return QByteArray();
        return pick({ " ", "\t", "  ", " \t " });
    }

    QByteArray variedBytes(const char *name)
    {
        QByteArray n(name);
        if (chance(30)) {
            for (char &c : n) {
                if (chance(50) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                    c = char(c ^ 0x20);
            }
        }
        return n;
    }

    QString varied(const char *name) { return QString::fromLatin1(variedBytes(name)); }

    QByteArray header()
    {
        QByteArray h = (chance(10) ? blanks() : QByteArray()) + '[' + blanks() + variedBytes(pick(Sections))
            + blanks() + ']';
        if (chance(5))
            h += pick({ " ; the game's keys", "x", "]", " ; [old]" });
        return h;
    }

    QByteArray comment()
    {
        return blanks() + pick({ ";", "; F=Fire", ";[Engine.Input]", "# F=hash", "// note" }) + oddByte();
    }

    // Continuation bytes and bytes UTF-8 never uses: alone they are no UTF-8 sequence.
    QByteArray oddByte()
    {
        if (!chance(10))
            return QByteArray();
        return QByteArray(1,
            pick({ '\0', '\x01', '\x7F', '\x80', '\x81', '\x8D', '\x9D', '\xA0', '\xAD', '\xBF', '\xFE',
                '\xFF' }));
    }

    QByteArray plainValue()
    {
        return pick({ "Fire", "Jump | Duck", "Button bFire | Fire", "(Command=\"Jump\",Alias=Jump)",
            "0.500000", "False", "a=b", "x ; y", "[x]", "Say  need   ammo" });
    }

    QByteArray value()
    {
        switch (m_random.bounded(12)) {
        case 0:
            return QByteArray();
        case 1:
        case 2: {
            const char quote = pick({ '"', '\'' });
            return quote + withOddByte(plainValue()) + quote;
        }
        case 3:
            return pick({ "\"Fire'", "\"Fire", "Fire\"", "\"", "''", "\" Fire \"" });
        case 4: {
            QByteArray v;
            const int size = 240 + int(m_random.bounded(40));
            for (int i = 0; i < size; ++i)
                v += char('a' + m_random.bounded(26));
            return chance(20) ? '"' + v + '"' : v;
        }
        default:
            return withOddByte(plainValue());
        }
    }

    QByteArray withOddByte(QByteArray value)
    {
        return value.insert(m_random.bounded(int(value.size()) + 1), oddByte());
    }

    QByteArray entry()
    {
        return blanks() + variedBytes(pick(Keys)) + blanks() + '=' + blanks() + value() + blanks();
    }

    QByteArray bodyLine()
    {
        switch (m_random.bounded(10)) {
        case 0:
            return comment();
        case 1:
            return blanks();
        case 2:
            return pick({ "F Fire", "Numpad0", "junk", "=Fire" });
        default:
            return entry();
        }
    }

    QRandomGenerator m_random;
    QByteArray m_eol;
};

// The entries a golden profile holds, found by looking at its lines without our reader: names
// before "=" and header names up to the first and up to the last "]". Only names of printable
// ASCII, as the game's are; lines that start with ";" are comments, whose text names nothing.
std::vector<Entry> entriesOf(const QByteArray &bytes)
{
    QStringList sections;
    QStringList keys;
    const auto add = [](QStringList &names, QByteArrayView name) {
        name = name.trimmed();
        for (const char c : name) {
            if (uchar(c) < 0x20 || uchar(c) >= 0x7F)
                return;
        }
        const QString text = QString::fromLatin1(name);
        if (!text.isEmpty() && !names.contains(text, Qt::CaseInsensitive))
            names += text;
    };
    for (const QByteArrayView line : trimmedLines(bytes)) {
        if (line.startsWith('[') && line.contains(']')) {
            add(sections, line.sliced(1, line.indexOf(']') - 1));
            add(sections, line.sliced(1, line.lastIndexOf(']') - 1));
        } else if (line.contains('=') && !line.startsWith(';')) {
            add(keys, line.first(line.indexOf('=')));
        }
    }
    std::vector<Entry> entries;
    for (const QString &section : std::as_const(sections)) {
        for (const QString &key : std::as_const(keys))
            entries.push_back({ section, key });
    }
    return entries;
}

// The write that tst_core_ini's write_golden makes in each golden folder.
Write goldenWrite(const QString &folder)
{
    if (folder == QLatin1String("replace_other_case"))
        return { { Input, QStringLiteral("NumPad0") }, Line, Line };
    if (folder == QLatin1String("write_empty_value"))
        return { { Input, QStringLiteral("F") }, QString(), QString() };
    return { { Input, QStringLiteral("F") }, Line, Line };
}

} // namespace

Q_DECLARE_METATYPE(Write)

class tst_core_ini_oracle : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // A file of its own for every reading and writing, so that no cache of the service answers
    // with another file's entries.
    QString freshFile(const QByteArray &bytes)
    {
        const QString file = m_dir.filePath(QStringLiteral("p%1.ini").arg(++m_files));
        return writeAll(file, bytes) ? file : QString();
    }

    // The first difference of the layer that the case meets; never one on Windows.
    static const LayerDifference *layerDifferenceMet(const Case &c)
    {
        if (!underCompatibilityLayer())
            return nullptr;
        for (const LayerDifference &difference : layerDifferences()) {
            if (difference.meets && difference.meets(c))
                return &difference;
        }
        return nullptr;
    }

    // How our reader and writer and the service disagree on the case, or an empty string. Our side
    // reads the written entry through ReadIniValue and the others through one snapshot of the file,
    // which gives what ReadIniValue gives (tst_core_ini shows that) and spares a reading of the file
    // for every entry, slow under the layer.
    QString disagreement(const Case &c)
    {
        std::vector<Entry> reads = c.reads;
        reads.push_back(c.write.entry);
        const auto ourReads = [&](const QString &file) {
            const IniSnapshot snapshot = IniSnapshot::read(file);
            std::vector<QString> values;
            for (const Entry &e : reads)
                values.push_back(snapshot.section(e.section).value(e.key));
            values.back() = ReadIniValue(c.write.entry.section, c.write.entry.key, QString(), file);
            return values;
        };
        const auto serviceReads = [&](const QString &file) {
            std::vector<QString> values;
            for (const Entry &e : reads)
                values.push_back(serviceRead(e, file));
            return values;
        };
        const auto name = [](const Entry &e) { return QStringLiteral("[%1] %2").arg(e.section, e.key); };

        const QString original = freshFile(c.bytes);
        const QString ourCopy = freshFile(c.bytes);
        const QString serviceCopy = freshFile(c.bytes);
        if (original.isEmpty() || ourCopy.isEmpty() || serviceCopy.isEmpty())
            return QStringLiteral("the files could not be made");
        const std::vector<QString> before = ourReads(original);
        const std::vector<QString> serviceBefore = serviceReads(original);
        for (size_t i = 0; i < reads.size(); ++i) {
            if (before[i] != serviceBefore[i])
                return QStringLiteral("%1 reads %2, the service reads %3")
                    .arg(name(reads[i]), shown(before[i]), shown(serviceBefore[i]));
        }

        const QString written
            = QStringLiteral("after writing %1 = %2, ").arg(name(c.write.entry), shown(c.write.value));
        if (!WriteIniValue(c.write.entry.section, c.write.entry.key, c.write.value, ourCopy))
            return written + QStringLiteral("our write failed");
        if (!serviceWrite(c.write, serviceCopy))
            return written + QStringLiteral("the service's write failed");
        const std::vector<QString> ours[] = { ourReads(ourCopy), ourReads(serviceCopy) };
        const std::vector<QString> service[] = { serviceReads(ourCopy), serviceReads(serviceCopy) };
        for (size_t i = 0; i < reads.size(); ++i) {
            const QString expected = sameEntry(reads[i], c.write.entry) ? c.write.readsBack : before[i];
            const QString got[] = { ours[0][i], service[0][i], ours[1][i], service[1][i] };
            if (std::all_of(std::begin(got), std::end(got), [&](const QString &v) { return v == expected; }))
                continue;
            return written
                + QStringLiteral("%1 should read %2; in our file we read %3, the service %4; in the "
                                 "service's file (%5) we read %6, the service %7")
                      .arg(name(reads[i]), shown(expected), shown(got[0]), shown(got[1]),
                          shown(readAll(serviceCopy)), shown(got[2]), shown(got[3]));
        }
        QFile::remove(original);
        QFile::remove(ourCopy);
        QFile::remove(serviceCopy);
        return QString();
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        QSKIP("the profile service is Windows'");
#endif
        QVERIFY(m_dir.isValid());
    }

    // Each difference listed for the layer is still there, as its example shows: when the layer
    // changes, the table and the cases it keeps from comparison change with it. On Windows the
    // examples are compared as every other case is.
    void layerDifference_showsInItsExample_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < layerDifferences().size(); ++i)
            QTest::newRow(layerDifferences()[i].what) << int(i);
    }

    void layerDifference_showsInItsExample()
    {
        QFETCH(int, index);
        const LayerDifference &difference = layerDifferences()[size_t(index)];
        const Entry &entry = difference.entry;
        if (!underCompatibilityLayer()) {
            Case c { difference.example, { entry }, { entry, Line, Line } };
            if (!difference.value.isNull())
                c.write = { entry, difference.value, difference.value };
            const QString found = disagreement(c);
            QVERIFY2(found.isEmpty(), qPrintable(found));
            return;
        }
        const QString file = freshFile(difference.example);
        const QString serviceFile = freshFile(difference.example);
        if (difference.value.isNull()) {
            QCOMPARE(ReadIniValue(entry.section, entry.key, QString(), file),
                QString::fromLatin1(difference.oursGives));
            QCOMPARE(serviceRead(entry, serviceFile), QString::fromLatin1(difference.layerGives));
        } else {
            QVERIFY(WriteIniValue(entry.section, entry.key, difference.value, file));
            QCOMPARE(readAll(file), difference.oursGives);
            QVERIFY(serviceWrite({ entry, difference.value, difference.value }, serviceFile));
            QCOMPARE(readAll(serviceFile), difference.layerGives);
        }
        if (difference.meets)
            QVERIFY(difference.meets({ difference.example, {}, {} }));
    }

    // The golden profiles, each with the write that tst_core_ini makes in it, and the sample profile.
    void knownProfile_readAndWrittenAsByTheService_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Write>("write");
        const QString golden = QStringLiteral(BINDEX_TEST_DATA "/profiles");
        const QStringList folders = QDir(golden).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QTest::newRow(qPrintable(folder))
                << golden + QLatin1Char('/') + folder + QStringLiteral("/before.ini") << goldenWrite(folder);
        QTest::newRow("examples/user.ini") << QStringLiteral(BINDEX_TEST_DATA "/../../examples/user.ini")
                                           << Write { { Input, QStringLiteral("F") }, Line, Line };
    }

    void knownProfile_readAndWrittenAsByTheService()
    {
        QFETCH(QString, file);
        QFETCH(Write, write);
        QVERIFY(QFile::exists(file));
        const QByteArray bytes = readAll(file);
        const Case c { bytes, entriesOf(bytes), write };
        if (const char *reason = readApartByDesign(bytes))
            QSKIP(qPrintable(
                QStringLiteral("read apart from the service by design: %1").arg(QLatin1String(reason))));
        if (const LayerDifference *difference = layerDifferenceMet(c))
            QSKIP(difference->what);
        const QString found = disagreement(c);
        QVERIFY2(found.isEmpty(), qPrintable(found + QStringLiteral(" in ") + shown(bytes)));
    }

    void randomProfiles_readAndWrittenAsByTheService()
    {
        ProfileGenerator generator(20240611);
        std::vector<int> kept(layerDifferences().size());
        QStringList found;
        const int count = underCompatibilityLayer() ? RandomFileCountUnderLayer : RandomFileCount;
        for (int i = 0; i < count; ++i) {
            const Case c = generator.next();
            QVERIFY2(!readApartByDesign(c.bytes), qPrintable(shown(c.bytes)));
            if (const LayerDifference *difference = layerDifferenceMet(c)) {
                ++kept[size_t(difference - layerDifferences().data())];
                continue;
            }
            const QString disagrees = disagreement(c);
            if (!disagrees.isEmpty())
                found += disagrees + QStringLiteral(" in ") + shown(c.bytes);
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i])
                qInfo("not compared under the layer, %d files: %s", kept[i], layerDifferences()[i].what);
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(found.size(), 20); ++i)
            qWarning("%s", qPrintable(found[i]));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 files read apart").arg(found.size())));
    }
};

QTEST_GUILESS_MAIN(tst_core_ini_oracle)
#include "tst_core_ini_oracle.moc"
