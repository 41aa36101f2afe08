#include "TestFiles.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

namespace {

const QString Input = QStringLiteral("Engine.Input");
const QString Line = QStringLiteral("Fire|CommoHand|CommoSendMessage 2");

// The text as UTF-16 with its byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

QString examplePath()
{
    return QStringLiteral(BINDEX_TEST_DATA "/../../examples/user.ini");
}

} // namespace

class tst_core_ini : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("user.ini")) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init()
    {
        QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }

    // What a read finds, through ReadIniValue and through a snapshot of the same bytes.
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QString s = Input;
        const QByteArray head = "[Engine.Input]\r\n";
        const auto in = [&head](QByteArrayView body) {
            QByteArray bytes = head;
            bytes += body;
            return bytes;
        };
        QTest::newRow("crlf") << in("F=Fire\r\nG=Jump\r\n") << s << "G"
                              << "Jump";
        QTest::newRow("lf") << QByteArray("[Engine.Input]\nF=Fire\nG=Jump\n") << s << "G"
                            << "Jump";
        QTest::newRow("lone cr") << QByteArray("[Engine.Input]\rF=Fire\rG=Jump\r") << s << "G"
                                 << "Jump";
        QTest::newRow("mixed endings") << QByteArray("[A]\r\nx=1\n[Engine.Input]\rG=Jump") << s << "G"
                                       << "Jump";
        QTest::newRow("key other case") << in("Numpad0=ReportIn\r\n") << s << "NumPad0"
                                        << "ReportIn";
        QTest::newRow("key capitals") << in("Numpad0=ReportIn\r\n") << s << "NUMPAD0"
                                      << "ReportIn";
        QTest::newRow("section other case") << QByteArray("[engine.INPUT]\r\nF=Fire\r\n") << s << "f"
                                            << "Fire";
        QTest::newRow("blanks around names and value")
            << QByteArray("[ \tEngine.Input\t ]\r\n \t F \t=\t Fire|Reload \t\r\n") << s << "F"
            << "Fire|Reload";
        QTest::newRow("blanks inside value kept") << in("F=Say  need   ammo\r\n") << s << "F"
                                                  << "Say  need   ammo";
        QTest::newRow("blanks around query names") << in("F=Fire\r\n") << " Engine.Input\t"
                                                   << " F "
                                                   << "Fire";
        QTest::newRow("double quotes") << in("F=\" Fire \"\r\n") << s << "F"
                                       << " Fire ";
        QTest::newRow("single quotes") << in("F='Fire'\r\n") << s << "F"
                                       << "Fire";
        QTest::newRow("only one pair") << in("F=\"\"Fire\"\"\r\n") << s << "F"
                                       << "\"Fire\"";
        QTest::newRow("unmatched quotes") << in("F=\"Fire'\r\n") << s << "F"
                                          << "\"Fire'";
        QTest::newRow("lone quote") << in("F=\"\r\n") << s << "F"
                                    << "\"";
        QTest::newRow("empty quotes") << in("F=\"\"\r\n") << s << "F"
                                      << "";
        QTest::newRow("equals in value") << in("F=a=b=c\r\n") << s << "F"
                                         << "a=b=c";
        QTest::newRow("first section only")
            << QByteArray("[Engine.Input]\r\nF=Fire\r\n[Engine.Input]\r\nG=Jump\r\n") << s << "G"
            << "";
        QTest::newRow("first entry only") << in("F=Fire\r\nf=Jump\r\n") << s << "F"
                                          << "Fire";
        QTest::newRow("first entry empty") << in("F=\r\nF=Jump\r\n") << s << "F"
                                           << "";
        QTest::newRow("empty value") << in("F=\r\n") << s << "F"
                                     << "";
        QTest::newRow("blank value") << in("F= \t \r\n") << s << "F"
                                     << "";
        QTest::newRow("missing entry") << in("G=Jump\r\n") << s << "F"
                                       << "";
        QTest::newRow("missing section") << QByteArray("[Other]\r\nF=Fire\r\n") << s << "F"
                                         << "";
        QTest::newRow("entry of next section") << in("[Other]\r\nF=Fire\r\n") << s << "F"
                                               << "";
        QTest::newRow("comment") << in(";F=Fire\r\n") << s << "F"
                                 << "";
        QTest::newRow("indented comment") << in(" \t;F=Fire\r\n") << s << "F"
                                          << "";
        QTest::newRow("hash is no comment") << in("#F=Fire\r\n") << s << "#F"
                                            << "Fire";
        QTest::newRow("no comment after value") << in("F=Fire ; reload\r\n") << s << "F"
                                                << "Fire ; reload";
        QTest::newRow("line without equals") << in("F Fire\r\n") << s << "F"
                                             << "";
        QTest::newRow("before first section")
            << QByteArray("F=Fire\r\n[Engine.Input]\r\nG=Jump\r\n") << s << "F"
            << "";
        QTest::newRow("header ends at first bracket")
            << QByteArray("[Engine.Input]x] trailing\r\nF=Fire\r\n") << s << "F"
            << "Fire";
        QTest::newRow("indented header") << QByteArray("  [Engine.Input]\r\nF=Fire\r\n") << s << "F"
                                         << "Fire";
        QTest::newRow("bracket line without close") << in("[Engine.Other\r\nF=Fire\r\n") << s << "F"
                                                    << "Fire";
        QTest::newRow("bracket inside a line") << in("Aliases[0]=x\r\n[Other]x\r\nF=Fire\r\n") << s << "F"
                                               << "";
        QTest::newRow("name with brackets")
            << in("Aliases[3]=(Command=\"Jump\",Alias=Jump)\r\n") << s << "aliases[3]"
            << "(Command=\"Jump\",Alias=Jump)";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Engine.Input]\r\nF=Fire\r\n") << s << "F"
                                         << "Fire";
        QTest::newRow("no final newline") << in("F=Fire") << s << "F"
                                          << "Fire";
        QTest::newRow("cut at 254") << in(QByteArray("F=" + QByteArray(300, 'x') + "\r\n")) << s << "F"
                                    << QString(254, QLatin1Char('x'));
        QTest::newRow("254 kept whole")
            << in(QByteArray("F=" + QByteArray(254, 'y'))) << s << "F" << QString(254, QLatin1Char('y'));
        QTest::newRow("cut counts characters")
            << in(QByteArray("F=" + QByteArray(253, 'x') + "\xC3\xA9\xC3\xA9")) << s << "F"
            << QString(253, QLatin1Char('x')) + u'\u00e9';
        QTest::newRow("utf-8 names, ASCII letters in other case")
            << QByteArray("[Größe]\r\n\xC3\xA4x=ja\r\n") << "GRößE"
            << "äX"
            << "ja";
        // Other letters are compared exactly: no folding that depends on a locale.
        QTest::newRow("utf-8 names, other letters in other case")
            << QByteArray("[Größe]\r\n\xC3\x84=ja\r\n") << "GRÖßE"
            << "ä"
            << "";
        QTest::newRow("8-bit names, ASCII letters in other case")
            << QByteArray("[Engine.Input]\r\nCaf\xE9=1\r\n") << s << "CAFé"
            << "1";
        QTest::newRow("8-bit names, other letters in other case")
            << QByteArray("[Engine.Input]\r\nCaf\xE9=1\r\n") << s << "CAFÉ"
            << "";
        QTest::newRow("name the file's encoding cannot hold")
            << QByteArray("[Engine.Input]\r\nCaf\xE9=1\r\n") << s << "日本"
            << "";
        QTest::newRow("nul bytes") << in(QByteArrayLiteral("A=x\0y\r\nF\0=z\r\nF=Fire\r\n")) << s << "F"
                                   << "Fire";
        QTest::newRow("value ends at a nul") << in(QByteArrayLiteral("F=a\0b\r\n")) << s << "F"
                                             << "a";
        QTest::newRow("value that starts with a nul") << in(QByteArrayLiteral("F=\0Fire\r\n")) << s << "F"
                                                      << "";
        QTest::newRow("nul in a utf-8 value")
            << in(QByteArrayLiteral("F=caf\xC3\xA9\0\xC3\xA9\r\n")) << s << "F"
            << "caf\u00e9";
        QTest::newRow("empty file") << QByteArray() << s << "F"
                                    << "";
        QTest::newRow("empty section name") << QByteArray("[]\r\nF=Fire\r\n") << ""
                                            << "F"
                                            << "";
        QTest::newRow("empty key") << in("=Fire\r\n") << s << ""
                                   << "";
        QTest::newRow("binary") << QByteArrayLiteral("\x00\xff[\x01]\r=\n\xfe=") << s << "F"
                                << "";
    }

    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(writeAll(path(), bytes));
        QCOMPARE(ReadIniValue(section, key, QString(), path()), expected);
        const IniSnapshot snapshot = IniSnapshot::fromBytes(bytes);
        QCOMPARE(snapshot.section(section).value(key), expected);
        // Names handed over as UTF-8 or Latin-1 text name the same characters.
        const QByteArray section8 = section.toUtf8();
        const QByteArray key8 = key.toUtf8();
        QCOMPARE(
            IniSnapshot::fromBytes(bytes).section(QUtf8StringView(section8)).value(QUtf8StringView(key8)),
            expected);
        const QByteArray sectionLatin1 = section.toLatin1();
        const QByteArray keyLatin1 = key.toLatin1();
        if (QString::fromLatin1(sectionLatin1) == section && QString::fromLatin1(keyLatin1) == key)
            QCOMPARE(IniSnapshot::fromBytes(bytes)
                         .section(QLatin1String(sectionLatin1))
                         .value(QLatin1String(keyLatin1)),
                expected);
        QCOMPARE(IniSnapshot::read(path()).section(section).value(key), expected);
        QCOMPARE(readAll(path()), bytes);
    }

    void read_nothingFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing file") << QStringLiteral("missing.ini");
        QTest::newRow("directory") << QStringLiteral(".");
        QTest::newRow("under a regular file") << QStringLiteral("plain.txt/user.ini");
    }

    void read_nothingFound()
    {
        QFETCH(QString, file);
        QVERIFY(writeAll(path(QStringLiteral("plain.txt")), "[Engine.Input]\r\nF=Fire\r\n"));
        const QString full = file.isEmpty() ? file : path(file);
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), full), QString());
        QCOMPARE(IniSnapshot::read(full).section(Input).value(QLatin1String("F")), QString());
        QCOMPARE(IniSnapshot().section(Input).value(QLatin1String("F")), QString());
    }

    // A snapshot asked about many sections indexes them by name after the first lookup, where each
    // ReadIniValue walks the headers of a fresh reading of the file: the two must agree on any
    // file, so both are asked about random files made of the characters that matter to the format.
    void snapshot_agreesWithReadIniValue_onRandomFiles()
    {
        const char alphabet[] = "[]=;\"' \t\r\nfFgGsS";
        const QStringList sections
            = { QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("sS"), QStringLiteral("g") };
        const QStringList keys
            = { QStringLiteral("f"), QStringLiteral("F"), QStringLiteral("fg"), QStringLiteral("[f") };
        QRandomGenerator random(20261222);
        for (int round = 0; round < 1500; ++round) {
            QByteArray bytes;
            const int size = random.bounded(80);
            for (int i = 0; i < size; ++i)
                bytes += alphabet[random.bounded(int(sizeof alphabet - 1))];
            QVERIFY(writeAll(path(), bytes));
            const IniSnapshot snapshot = IniSnapshot::fromBytes(bytes);
            for (const QString &section : sections) {
                for (const QString &key : keys) {
                    const QString expected = ReadIniValue(section, key, QString(), path());
                    if (snapshot.section(section).value(key) != expected)
                        QFAIL(qPrintable(
                            QStringLiteral("differs for [%1] %2 in %3")
                                .arg(section, key, QString::fromLatin1(bytes.toPercentEncoding()))));
                }
            }
        }
    }

    // Sections are indexed as lookups reach them: asking for a late section first, then for
    // earlier ones and for names given twice, must still find each name's first section.
    void snapshot_answersSectionsInAnyOrder()
    {
        const QByteArray bytes
            = "[A]\r\nk=a1\r\n[B]\r\nk=b1\r\n[a]\r\nk=a2\r\nj=a2\r\n[C]\r\nk=c1\r\n[b]\r\nk=b2\r\n";
        const IniSnapshot snapshot = IniSnapshot::fromBytes(bytes);
        const QString k = QStringLiteral("k");
        QCOMPARE(snapshot.section(QStringLiteral("C")).value(k), QStringLiteral("c1"));
        QCOMPARE(snapshot.section(QStringLiteral("b")).value(k), QStringLiteral("b1"));
        QCOMPARE(snapshot.section(QStringLiteral("A")).value(k), QStringLiteral("a1"));
        QCOMPARE(snapshot.section(QStringLiteral("a")).value(QStringLiteral("j")), QString());
        QCOMPARE(snapshot.section(QStringLiteral("D")).value(k), QString());
        QCOMPARE(snapshot.section(QStringLiteral("B")).value(k), QStringLiteral("b1"));
        QCOMPARE(snapshot.section(QStringLiteral("c")).value(k), QStringLiteral("c1"));
    }

    void read_nonEmptyDefault_isWrittenOnce()
    {
        QVERIFY(writeAll(path(), "[Engine.Input]\r\nF=\r\n"));
        QCOMPARE(
            ReadIniValue(Input, QStringLiteral("F"), QStringLiteral("Fire"), path()), QStringLiteral("Fire"));
        QCOMPARE(
            ReadIniValue(Input, QStringLiteral("G"), QStringLiteral("Jump"), path()), QStringLiteral("Jump"));
        QCOMPARE(readAll(path()), QByteArray("[Engine.Input]\r\nF=Fire\r\nG=Jump\r\n"));
        QCOMPARE(ReadIniValue(Input, QStringLiteral("G"), QString(), path()), QStringLiteral("Jump"));
        // A found value is returned and nothing is written.
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QStringLiteral("Other"), path()),
            QStringLiteral("Fire"));
        QCOMPARE(readAll(path()), QByteArray("[Engine.Input]\r\nF=Fire\r\nG=Jump\r\n"));
    }

    void read_longValue_staysInFile()
    {
        const QByteArray bytes = QByteArray("[Engine.Input]\r\nF=" + QByteArray(300, 'x') + "\r\n");
        QVERIFY(writeAll(path(), bytes));
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QStringLiteral("d"), path()).size(), 254);
        QCOMPARE(readAll(path()), bytes);
    }

    // One folder a case: before.ini, the write below, and the expected after.ini, byte for byte.
    void write_golden_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString f = QStringLiteral("F");
        const QStringList cases
            = QDir(QStringLiteral(BINDEX_TEST_DATA "/profiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!cases.isEmpty());
        for (const QString &name : cases) {
            const QByteArray row = name.toLatin1();
            if (name == QLatin1String("replace_other_case"))
                QTest::newRow(row.constData()) << Input << QStringLiteral("NumPad0") << Line;
            else if (name == QLatin1String("write_empty_value"))
                QTest::newRow(row.constData()) << Input << f << QString();
            else
                QTest::newRow(row.constData()) << Input << f << Line;
        }
    }

    void write_golden()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString folder
            = QStringLiteral(BINDEX_TEST_DATA "/profiles/") + QString::fromLatin1(QTest::currentDataTag());
        const QByteArray before = readAll(folder + QStringLiteral("/before.ini"));
        QVERIFY(writeAll(path(), before));
        QVERIFY(WriteIniValue(section, key, value, path()));
        QCOMPARE(readAll(path()), readAll(folder + QStringLiteral("/after.ini")));
        QCOMPARE(ReadIniValue(section, key, QString(), path()), value);
    }

    void write_newFile_holdsSectionAndEntry()
    {
#ifdef Q_OS_WIN
        const QByteArray eol = "\r\n";
#else
        const QByteArray eol = "\n";
#endif
        QVERIFY(WriteIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"),
            QStringLiteral("/games/user.ini"), path(QStringLiteral("Bindex.ini"))));
        QCOMPARE(readAll(path(QStringLiteral("Bindex.ini"))),
            QByteArray("[Bindex.Path]" + eol + "Path=/games/user.ini" + eol));
    }

    void write_refusesWhatCouldNotBeFoundAgain_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("value with LF") << Input << "F"
                                       << "Fire\nG=Jump";
        QTest::newRow("value with CR") << Input << "F"
                                       << "Fire\r";
        QTest::newRow("empty section") << ""
                                       << "F"
                                       << "Fire";
        QTest::newRow("blank section") << " \t"
                                       << "F"
                                       << "Fire";
        QTest::newRow("section with bracket") << "Engine]Input"
                                              << "F"
                                              << "Fire";
        QTest::newRow("section with line break") << "Engine\nInput"
                                                 << "F"
                                                 << "Fire";
        QTest::newRow("empty key") << Input << ""
                                   << "Fire";
        QTest::newRow("key with equals") << Input << "F=G"
                                         << "Fire";
        QTest::newRow("key starting with semicolon") << Input << ";F"
                                                     << "Fire";
        QTest::newRow("key starting with bracket") << Input << " [F"
                                                   << "Fire";
        QTest::newRow("key with line break") << Input << "F\r\nG"
                                             << "Fire";
    }

    void write_refusesWhatCouldNotBeFoundAgain()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[Engine.Input]\r\nF=Jump\r\n";
        QVERIFY(writeAll(path(), before));
        QVERIFY(!WriteIniValue(section, key, value, path()));
        QCOMPARE(readAll(path()), before);
        QVERIFY(!WriteIniValue(section, key, value, path(QStringLiteral("new.ini"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("new.ini"))));
    }

    // Every key entry of a realistic profile, written and written back: only that one line
    // changes, and the original bytes come back exactly.
    void write_exampleProfile_keepsEveryOtherByte()
    {
        const QByteArray original = readAll(examplePath());
        QVERIFY(original.size() > 1000);
        QVERIFY(writeAll(path(), original));
        const QList<QByteArray> originalLines = original.split('\n');
        int entries = 0;
        for (int i = 0; i < originalLines.size(); ++i) {
            const QByteArray line = originalLines[i];
            if (!line.startsWith("[Engine.Input]"))
                continue;
            for (int j = i + 1; j < originalLines.size() && !originalLines[j].startsWith('['); ++j) {
                const qsizetype eq = originalLines[j].indexOf('=');
                if (eq < 0)
                    continue;
                const QString key = QString::fromLatin1(originalLines[j].left(eq));
                const QString old = ReadIniValue(Input, key, QString(), path());
                QVERIFY(WriteIniValue(Input, key, Line, path()));
                const QList<QByteArray> changed = readAll(path()).split('\n');
                QCOMPARE(changed.size(), originalLines.size());
                for (int k = 0; k < changed.size(); ++k) {
                    if (k == j)
                        QCOMPARE(
                            changed[k], QByteArray(originalLines[k].left(eq + 1) + Line.toLatin1() + '\r'));
                    else
                        QCOMPARE(changed[k], originalLines[k]);
                }
                QVERIFY(WriteIniValue(Input, key, old, path()));
                QCOMPARE(readAll(path()), original);
                ++entries;
            }
            break;
        }
        QVERIFY(entries > 100);
    }

    // Another program changed the file after our last read: the save goes into the file as it is
    // now, and the other program's change stays.
    void write_keepsChangesMadeByAnotherProgram()
    {
        QVERIFY(writeAll(path(), "[Engine.Input]\r\nF=Jump\r\nG=Reload\r\n"));
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), path()), QStringLiteral("Jump"));
        QVERIFY(writeAll(path(), "[Engine.Input]\r\nF=Jump\r\nG=GrenadeFrag\r\nH=Callmedic\r\n"));
        QVERIFY(WriteIniValue(Input, QStringLiteral("F"), Line, path()));
        QCOMPARE(readAll(path()),
            QByteArray("[Engine.Input]\r\nF=" + Line.toLatin1() + "\r\nG=GrenadeFrag\r\nH=Callmedic\r\n"));
    }

    // The file's bytes, a read of F in [Engine.Input] and, when `value` is not null, a write of F:
    // what the read gives, whether the write succeeds, and the file's bytes afterwards. A refused
    // write leaves the bytes as they were.
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("after");

        const QByteArray head = "[Engine.Input]\r\n";
        const auto in
            = [&head](QByteArrayView body) -> QByteArray { return head + body.toByteArray() + "\r\n"; };
        const QString none;
        const QString cafe = QStringLiteral("caf\u00e9");

        QTest::newRow("8-bit read") << in("F=caf\xE9") << cafe << none << false << in("F=caf\xE9");
        QTest::newRow("8-bit unchanged write") << in("F=caf\xE9") << cafe << cafe << true << in("F=caf\xE9");
        QTest::newRow("windows-1252 table")
            << in("F=\x80\x8A\x9F\xA0\xFF") << QStringLiteral("\u20ac\u0160\u0178\u00a0\u00ff")
            << QStringLiteral("\u20ac\u0178") << true << in("F=\x80\x9F");
        QTest::newRow("undefined bytes")
            << in("F=\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d")
            << QStringLiteral("\u009d\u0081") << true << in("F=\x9D\x81");
        QTest::newRow("ASCII file takes windows-1252")
            << in("F=Fire") << QStringLiteral("Fire") << QStringLiteral("Say \u20ac5, s\u00f1r") << true
            << in("F=Say \x80"
                  "5, s\xF1r");
        QTest::newRow("ASCII file refuses what windows-1252 lacks")
            << in("F=Fire") << QStringLiteral("Fire") << QStringLiteral("Say \u65e5") << false
            << in("F=Fire");
        QTest::newRow("8-bit file refuses what windows-1252 lacks")
            << in("F=caf\xE9") << cafe << QStringLiteral("\u0080") << false << in("F=caf\xE9");
        QTest::newRow("utf-8 read") << in("F=caf\xC3\xA9") << cafe << none << false << in("F=caf\xC3\xA9");
        QTest::newRow("utf-8 stays utf-8") << in("F=caf\xC3\xA9") << cafe << QStringLiteral("\u00e8\u65e5")
                                           << true << in("F=\xC3\xA8\xE6\x97\xA5");
        QTest::newRow("utf-8 by its mark alone")
            << QByteArray("\xEF\xBB\xBF" + in("F=Fire")) << QStringLiteral("Fire") << cafe << true
            << QByteArray("\xEF\xBB\xBF" + in("F=caf\xC3\xA9"));
        QTest::newRow("utf-8 elsewhere in the file")
            << QByteArray("[Other]\r\nName=J\xC3\xB6rg\r\n" + in("F=Fire")) << QStringLiteral("Fire") << cafe
            << true << QByteArray("[Other]\r\nName=J\xC3\xB6rg\r\n" + in("F=caf\xC3\xA9"));
        QTest::newRow("invalid utf-8 is 8-bit")
            << in("F=\xC3\xA9\xC3") << QStringLiteral("\u00c3\u00a9\u00c3") << cafe << true
            << in("F=caf\xE9");
        QTest::newRow("overlong utf-8 is 8-bit")
            << in("F=\xC0\xAF") << QStringLiteral("\u00c0\u00af") << none << false << in("F=\xC0\xAF");
        QTest::newRow("utf-8 surrogate is 8-bit")
            << in("F=\xED\xA0\x80") << QStringLiteral("\u00ed\u00a0\u20ac") << none << false
            << in("F=\xED\xA0\x80");
        QTest::newRow("utf-8 refuses half a surrogate pair")
            << in("F=caf\xC3\xA9") << cafe << QString(QChar(0xD800)) << false << in("F=caf\xC3\xA9");
        // Either write would make the file valid UTF-8, which would then read differently.
        QTest::newRow("ASCII file that a new value would make utf-8")
            << in("F=Fire") << QStringLiteral("Fire") << QStringLiteral("\u00c3\u00a9") << false
            << in("F=Fire");
        QTest::newRow("8-bit file whose last invalid byte a write would replace")
            << in("F=caf\xE9\r\nG=J\xC3\xB6rg") << cafe << QStringLiteral("Fire") << false
            << in("F=caf\xE9\r\nG=J\xC3\xB6rg");
        QTest::newRow("NUL refused") << in("F=Fire") << QStringLiteral("Fire") << QStringLiteral("a\u0000b")
                                     << false << in("F=Fire");
        QTest::newRow("NUL refused in utf-8")
            << in("F=caf\xC3\xA9") << cafe << QStringLiteral("\u0000") << false << in("F=caf\xC3\xA9");

        const QString utf16Text = QStringLiteral("[Engine.Input]\r\nF=caf\u00e9\r\nG=\U0001F600\r\n");
        const QString utf16After
            = QStringLiteral("[Engine.Input]\r\nF=\u65e5 \U0001F600\r\nG=\U0001F600\r\n");
        for (const bool big : { false, true }) {
            const char *order = big ? "big-endian" : "little-endian";
            QTest::newRow(qPrintable(QStringLiteral("utf-16 %1 read").arg(QLatin1String(order))))
                << utf16(utf16Text, big) << cafe << none << false << utf16(utf16Text, big);
            QTest::newRow(qPrintable(QStringLiteral("utf-16 %1 write").arg(QLatin1String(order))))
                << utf16(utf16Text, big) << cafe << QStringLiteral("\u65e5 \U0001F600") << true
                << utf16(utf16After, big);
            QTest::newRow(qPrintable(QStringLiteral("utf-16 %1 new entry").arg(QLatin1String(order))))
                << utf16(QStringLiteral("[Other]\r\nx=1\r\n"), big) << QString() << cafe << true
                << utf16(QStringLiteral("[Other]\r\nx=1\r\n[Engine.Input]\r\nF=caf\u00e9\r\n"), big);
        }
        // A file without a line break gets the system's own.
#ifdef Q_OS_WIN
        const QString newLines = QStringLiteral("[Engine.Input]\r\nF=Fire\r\n");
#else
        const QString newLines = QStringLiteral("[Engine.Input]\nF=Fire\n");
#endif
        QTest::newRow("utf-16 mark alone") << QByteArray("\xFF\xFE") << QString() << QStringLiteral("Fire")
                                           << true << utf16(newLines, false);
        QTest::newRow("utf-16 of an odd length is not written")
            << QByteArray(utf16(QStringLiteral("[Engine.Input]\r\nF=Fire\r\n"), false) + 'x')
            << QStringLiteral("Fire") << QStringLiteral("Jump") << false
            << QByteArray(utf16(QStringLiteral("[Engine.Input]\r\nF=Fire\r\n"), false) + 'x');
        const QString loneSurrogate = QStringLiteral("[Engine.Input]\r\nF=Fire\r\nG=") + QChar(0xDC00);
        QTest::newRow("utf-16 with half a surrogate pair is not written")
            << utf16(loneSurrogate, false) << QStringLiteral("Fire") << QStringLiteral("Jump") << false
            << utf16(loneSurrogate, false);
    }

    void encoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, read);
        QFETCH(QString, value);
        QFETCH(bool, written);
        QFETCH(QByteArray, after);
        QVERIFY(writeAll(path(), before));
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), path()), read);
        if (value.isNull())
            return;
        QCOMPARE(WriteIniValue(Input, QStringLiteral("F"), value, path()), written);
        QCOMPARE(readAll(path()), after);
        if (written)
            QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), path()), value);
    }

    // Every byte value a game's 8-bit file can hold reads as one character and is written back as
    // the same byte, into the file it came from and into any other 8-bit file.
    void everyHighByte_survivesReadAndWrite()
    {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QByteArray bytes = "[Engine.Input]\r\nF=a" + QByteArray(1, char(byte)) + "z\r\n";
            QVERIFY(writeAll(path(), bytes));
            const QString text = ReadIniValue(Input, QStringLiteral("F"), QString(), path());
            QCOMPARE(text.size(), 3);
            QVERIFY(WriteIniValue(Input, QStringLiteral("F"), text, path()));
            QCOMPARE(readAll(path()), bytes);
            QVERIFY(writeAll(path(), "[Engine.Input]\r\nF=Fire\r\n"));
            QVERIFY(WriteIniValue(Input, QStringLiteral("F"), text, path()));
            QCOMPARE(readAll(path()), bytes);
        }
    }

    // The cut counts characters, whatever the encoding stores them in; the whole value is there
    // for whoever asks for it.
    void cut_countsCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("whole");

        const QString e155(155, QChar(0xE9));
        const QString e300(300, QChar(0xE9));
        const QString smiles = QString(253, u'x') + QStringLiteral("\U0001F600\U0001F600");
        const QByteArray head = "[Engine.Input]\r\nF=";
        QTest::newRow("155 characters in utf-8") << QByteArray(head + e155.toUtf8()) << e155;
        QTest::newRow("155 characters in 8-bit") << QByteArray(head + QByteArray(155, '\xE9')) << e155;
        QTest::newRow("300 characters in utf-8") << QByteArray(head + e300.toUtf8()) << e300;
        QTest::newRow("300 characters in 8-bit") << QByteArray(head + QByteArray(300, '\xE9')) << e300;
        QTest::newRow("surrogate pairs in utf-8") << QByteArray(head + smiles.toUtf8()) << smiles;
        QTest::newRow("surrogate pairs in utf-16")
            << utf16(QStringLiteral("[Engine.Input]\nF=") + smiles, true) << smiles;
    }

    void cut_countsCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, whole);
        QVERIFY(writeAll(path(), bytes));
        const QString cut = ReadIniValue(Input, QStringLiteral("F"), QString(), path());
        QCOMPARE(cut, FirstCodePoints(whole, MaxIniValueLength).toString());
        QCOMPARE(CodePointCount(cut), std::min<qsizetype>(CodePointCount(whole), MaxIniValueLength));
        const IniSnapshot snapshot = IniSnapshot::read(path());
        QCOMPARE(snapshot.section(Input).value(QStringLiteral("F")), cut);
        QCOMPARE(snapshot.section(Input).wholeValue(QStringLiteral("F")), whole);
    }

    // Our own settings file is UTF-8 from its first write on, whatever it was before.
    void write_utf8Form_makesTheFileUtf8_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray path = "/spiele/Gr\xC3\xBC\xC3\x9F"
                                "e/\xE6\x97\xA5/user.ini";
        QTest::newRow("new file") << QByteArray() << QByteArray("[Bindex.Path]\nPath=" + path + "\n");
        QTest::newRow("8-bit file") << QByteArray("; J\xF6rg\r\n[Bindex.Path]\r\nPath=C:\\x\r\n")
                                    << QByteArray("; J\xC3\xB6rg\r\n[Bindex.Path]\r\nPath=" + path + "\r\n");
        QTest::newRow("utf-16 file") << utf16(QStringLiteral("[Bindex.Path]\r\nPath=x\r\n"), false)
                                     << QByteArray("[Bindex.Path]\r\nPath=" + path + "\r\n");
    }

    void write_utf8Form_makesTheFileUtf8()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString value = QStringLiteral("/spiele/Gr\u00fc\u00dfe/\u65e5/user.ini");
        const QString file = path(QStringLiteral("Bindex.ini"));
        if (!before.isNull())
            QVERIFY(writeAll(file, before));
        QVERIFY(WriteIniValue(
            QStringLiteral("Bindex.Path"), QStringLiteral("Path"), value, file, IniFileText::Utf8));
#ifdef Q_OS_WIN
        if (before.isNull())
            after.replace("\n", "\r\n");
#endif
        QCOMPARE(readAll(file), after);
        QCOMPARE(ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(), file), value);
    }

    void read_hugeInput_findsEntries()
    {
        // Lines of megabytes around the section and a 100 MB file with the section at its end.
        QByteArray bytes;
        bytes.reserve(100 * 1024 * 1024 + 1024);
        bytes += "[Junk]\r\nlong=" + QByteArray(4 * 1024 * 1024, '[') + "\r\n"
            + QByteArray(4 * 1024 * 1024, '=');
        const QByteArray filler = "Aliases[12]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n";
        while (bytes.size() < 100 * 1024 * 1024)
            bytes += filler;
        bytes += "[Engine.Input]\r\nF=Fire\r\nG=" + QByteArray(3 * 1024 * 1024, 'g') + "\r\n";
        QVERIFY(writeAll(path(), bytes));
        bytes.clear();
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), path()), QStringLiteral("Fire"));
        const IniSnapshot snapshot = IniSnapshot::read(path());
        QCOMPARE(snapshot.section(Input).value(QStringLiteral("F")), QStringLiteral("Fire"));
        QCOMPARE(snapshot.section(Input).value(QStringLiteral("G")), QString(254, QLatin1Char('g')));
        QCOMPARE(snapshot.section(QStringLiteral("Junk")).value(QStringLiteral("long")).size(), 254);
    }

    // Why user.ini never goes through QSettings: it rewrites the whole file and drops what it
    // does not model (comments, spacing, line endings, order, duplicate sections).
    void qsettings_wouldNotKeepTheOtherBytes()
    {
        const QByteArray original = readAll(examplePath()) + "; a comment the player wrote\r\n";
        QVERIFY(writeAll(path(QStringLiteral("ours.ini")), original));
        QVERIFY(writeAll(path(QStringLiteral("theirs.ini")), original));

        QVERIFY(WriteIniValue(
            Input, QStringLiteral("F"), QStringLiteral("Jump"), path(QStringLiteral("ours.ini"))));
        {
            QSettings settings(path(QStringLiteral("theirs.ini")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Engine.Input/F"), QStringLiteral("Jump"));
        }
        const QByteArray ours = readAll(path(QStringLiteral("ours.ini")));
        const QByteArray theirs = readAll(path(QStringLiteral("theirs.ini")));
        QByteArray expected = original;
        expected.replace("\r\nF=Fire|CommoHand|CommoSendMessage 2\r\n", "\r\nF=Jump\r\n");
        QCOMPARE(ours, expected);
        QVERIFY(theirs != expected);
        QVERIFY(!theirs.contains("; a comment the player wrote"));
        QVERIFY(!theirs.contains("Aliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_core_ini)
#include "tst_core_ini.moc"
