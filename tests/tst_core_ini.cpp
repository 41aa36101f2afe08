#include "core/mINIFile.h"
#include "TestFiles.h"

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
        QTest::newRow("cut keeps whole characters")
            << in(QByteArray("F=" + QByteArray(253, 'x') + "\xC3\xA9")) << s << "F"
            << QString(253, QLatin1Char('x'));
        QTest::newRow("utf-8 names other case") << QByteArray("[Größe]\r\n\xC3\x84=ja\r\n") << "GRÖßE"
                                                << "ä"
                                                << "ja";
        QTest::newRow("nul bytes") << in(QByteArrayLiteral("A=x\0y\r\nF\0=z\r\nF=Fire\r\n")) << s << "F"
                                   << "Fire";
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

    // The value crosses into text with the system's 8-bit encoding and back unchanged.
    void write_nonAsciiValue_roundTrips()
    {
        const QString text = QStringLiteral("Say Grüße, señor");
        QVERIFY(WriteIniValue(Input, QStringLiteral("F"), text, path()));
        QCOMPARE(ReadIniValue(Input, QStringLiteral("F"), QString(), path()), text);
        QVERIFY(readAll(path()).contains(text.toLocal8Bit()));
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
