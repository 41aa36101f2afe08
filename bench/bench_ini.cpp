// Profile file access under load: the keyboard refresh's 97 lookups through one parse-once
// reading, through 97 ReadIniValue calls, and the bare cost of reading the file's bytes once; a
// one-entry save against writing the same bytes once with QSaveFile; and QSettings, the reader a
// Qt developer would reach for, on the same profile. The two sides of each ratio run in turn in
// one loop (bench/Paired.h); the ratios of their medians are printed at the end of the run.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBINDEX_BENCH=ON
//   cmake --build build-bench && ./build-bench/bench_ini

#include "Paired.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

using namespace bindex;

namespace {

// The 97 distinct key names of the on-screen keyboard.
const char *const KeyNames[] = {
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "A",
    "Alt",
    "B",
    "Backslash",
    "Backspace",
    "C",
    "CapsLock",
    "Comma",
    "Ctrl",
    "D",
    "Delete",
    "Down",
    "E",
    "End",
    "Enter",
    "Equals",
    "Escape",
    "F",
    "F1",
    "F10",
    "F11",
    "F12",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "G",
    "GreyMinus",
    "GreyPlus",
    "GreySlash",
    "GreyStar",
    "H",
    "Home",
    "I",
    "Insert",
    "J",
    "K",
    "L",
    "Left",
    "LeftBracket",
    "M",
    "Minus",
    "N",
    "NumLock",
    "NumPad0",
    "NumPad1",
    "NumPad2",
    "NumPad3",
    "NumPad4",
    "NumPad5",
    "NumPad6",
    "NumPad7",
    "NumPad8",
    "NumPad9",
    "NumPadPeriod",
    "O",
    "P",
    "PageDown",
    "PageUp",
    "Pause",
    "Period",
    "PrintScrn",
    "Q",
    "R",
    "Right",
    "RightBracket",
    "S",
    "ScrollLock",
    "Semicolon",
    "Shift",
    "SingleQuote",
    "Slash",
    "Space",
    "T",
    "Tab",
    "Tilde",
    "U",
    "Up",
    "V",
    "W",
    "X",
    "Y",
    "Z",
};

const QString Input = QStringLiteral("Engine.Input");

QByteArray inputSection()
{
    QByteArray s = "[Engine.Input]\r\n";
    for (int i = 0; i < 30; ++i)
        s += "Aliases[" + QByteArray::number(i) + "]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n";
    int n = 0;
    for (const char *key : KeyNames) {
        s += key;
        s += (n++ % 3 == 0) ? "=\r\n" : "=Fire|CommoHand|CommoSendMessage 2\r\n";
    }
    return s;
}

// A profile of about `size` bytes as the game writes them: dozens of sections of settings, most
// entries plain "name=value", some of them array entries with brackets and parentheses, and
// "Engine.Input" first or last.
QByteArray makeProfile(qsizetype size, bool inputFirst)
{
    static const char *const lines[] = {
        "bShowHints=True",
        "MouseSensitivity=3.000000",
        "DesiredFOV=85.000000",
        "Favorites[%1]=(ServerName=\"Training Server #%1\",IP=\"192.0.2.10\",Port=1716)",
        "LastServer=",
        "ChatColor=(B=255,G=255,R=255,A=255)",
        "ConfiguredInternetSpeed=10000",
        "bAlwaysMouseLook=True",
        "History[%1]=",
        "Class=AGP_Characters.AGP_Soldier",
        "FilterPing=200",
        "bNoVoiceMessages=False",
    };
    const QByteArray input = inputSection();
    QByteArray filler;
    for (int section = 0; filler.size() + input.size() < size; ++section) {
        filler += "[AGP_Interface.Settings" + QByteArray::number(section) + "]\r\n";
        for (int i = 0; i < 24; ++i) {
            QByteArray line = lines[(section + i) % std::size(lines)];
            line.replace("%1", QByteArray::number(i));
            filler += line + "\r\n";
        }
        filler += "\r\n";
    }
    return inputFirst ? QByteArray(input + "\r\n" + filler) : QByteArray(filler + input);
}

struct Profiles
{
    QTemporaryDir dir;
    std::map<std::string, QString> paths;

    QString path(qsizetype size, bool inputFirst)
    {
        char buffer[64];
        std::snprintf(
            buffer, sizeof buffer, "%lld-%s", static_cast<long long>(size), inputFirst ? "first" : "last");
        const std::string name = buffer;
        auto it = paths.find(name);
        if (it != paths.end())
            return it->second;
        const QString file = dir.filePath(QString::fromStdString(name) + QStringLiteral(".ini"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(makeProfile(size, inputFirst));
        f.close();
        return paths[name] = file;
    }
};

Profiles &profiles()
{
    static Profiles p;
    return p;
}

// As the refresh does it: the section found once, then its 97 entries.
void parseOnce(const QString &file)
{
    const IniSnapshot snapshot = IniSnapshot::read(file);
    const IniSnapshot::Section keys = snapshot.section(Input);
    for (const char *key : KeyNames)
        benchmark::DoNotOptimize(keys.value(QLatin1String(key)));
}

void readIniValue97(const QString &file)
{
    for (const char *key : KeyNames)
        benchmark::DoNotOptimize(ReadIniValue(Input, QLatin1String(key), QString(), file));
}

void readBytesOnce(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    benchmark::DoNotOptimize(f.readAll());
}

// The floor under any reading of the file: open, size and one read into a buffer of that size,
// which is what IniSnapshot::read does before it looks at the bytes.
void readBytesSystem(const QByteArray &name)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        std::abort();
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
    bytes.truncate(got < 0 ? 0 : qsizetype(got));
    ::close(fd);
    benchmark::DoNotOptimize(bytes);
#else
    readBytesOnce(QFile::decodeName(name));
#endif
}

// a, c and the system read of one file, in turn.
void BM_Reading(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    const QByteArray name = QFile::encodeName(file);
    bench::runPaired(state,
        { { "a_us", [&] { parseOnce(file); } }, { "c_us", [&] { readBytesOnce(file); } },
            { "system_us", [&] { readBytesSystem(name); } } },
        { { "a/c", 0, 1 } }, 4);
}

// b and a of one file, in turn.
void BM_ReadIniValue97(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    bench::runPaired(state,
        { { "b_us", [&] { readIniValue97(file); } }, { "a_us", [&] { parseOnce(file); } } },
        { { "b/a", 0, 1 } });
}

// One entry written into a 64 KB profile, the same bytes written once with QSaveFile, and once
// with nothing but open, write, fsync and rename; all flush to disk.
void BM_Write(benchmark::State &state)
{
    const QString file = profiles().dir.filePath(QStringLiteral("write.ini"));
    const QString saved = profiles().dir.filePath(QStringLiteral("save.ini"));
    const QByteArray bytes = makeProfile(64 * 1024, false);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(bytes);
    }
    int n = 0;
    auto write = [&] {
        WriteIniValue(
            Input, QStringLiteral("F"), (n++ % 2) ? QStringLiteral("Fire") : QStringLiteral("Jump"), file);
    };
    auto save = [&] {
        QSaveFile f(saved);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    };
    // The floor of any safe save: a new file written, flushed to disk and renamed over the old.
    const QByteArray plainName = QFile::encodeName(profiles().dir.filePath(QStringLiteral("plain.ini")));
    const QByteArray plainTemporary = plainName + ".tmp";
    auto plain = [&] {
        const int fd = ::open(plainTemporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0
            || ::close(fd) != 0 || ::rename(plainTemporary.constData(), plainName.constData()) != 0)
            std::abort();
    };
    bench::runPaired(state, { { "write_us", write }, { "qsavefile_us", save }, { "plain_us", plain } },
        { { "write/qsavefile", 0, 1 }, { "write/plain", 0, 2 } });
}

// QSettings keeps what it has parsed for as long as the process runs, so every round reads a
// copy under a name it has not seen; both sides read fresh copies, written before the clock starts.
// In bursts: right after a QSettings reading, which leaves its parse behind in the caches, ours
// takes half as long again.
void BM_FreshCopy(benchmark::State &state)
{
    const QByteArray bytes = makeProfile(64 * 1024, false);
    QTemporaryDir dir;
    int round = 0;
    QString copy;
    auto freshCopy = [&] {
        copy = dir.filePath(QStringLiteral("copy%1.ini").arg(round++));
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(bytes);
    };
    auto settings = [&] {
        QSettings settings(copy, QSettings::IniFormat);
        settings.beginGroup(Input);
        for (const char *key : KeyNames)
            benchmark::DoNotOptimize(settings.value(QLatin1String(key)));
    };
    bench::runPaired(state,
        { { "a_us", [&] { parseOnce(copy); }, freshCopy }, { "qsettings_us", settings, freshCopy } },
        { { "a/qsettings", 0, 1 } }, 8);
}

constexpr int64_t KB64 = 64 * 1024;
constexpr int64_t MB1 = 1024 * 1024;
constexpr int64_t MB16 = 16 * 1024 * 1024;

void sizes(benchmark::internal::Benchmark *b)
{
    for (int64_t size : { KB64, MB1, MB16 })
        for (int64_t first : { 1, 0 })
            b->Args({ size, first });
}

BENCHMARK(BM_Reading)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIniValue97)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keeps every result's counters, for the summary; with --benchmark_repetitions, the medians over
// the repetitions.
class Collector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::map<std::string, double>> counters;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.str();
            if (const auto slash = name.find("/manual_time"); slash != std::string::npos)
                name.erase(slash);
            if (median)
                medianOf.insert(name);
            else if (medianOf.count(name))
                continue;
            for (const auto &[counter, value] : run.counters)
                counters[name][counter] = value.value;
        }
    }

private:
    std::set<std::string> medianOf;
};

std::string args(int64_t size, bool first)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/%lld/%d", static_cast<long long>(size), first ? 1 : 0);
    return buffer;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto get = [&](const std::string &name, const std::string &counter) {
        const auto it = collector.counters.find(name);
        if (it == collector.counters.end())
            return 0.0;
        const auto c = it->second.find(counter);
        return c == it->second.end() ? 0.0 : c->second;
    };
    std::printf("\nRatios of medians, both sides timed in turn in one loop (goal in brackets)\n");
    for (int64_t size : { KB64, MB1, MB16 }) {
        for (bool first : { true, false }) {
            const std::string a = args(size, first);
            const double ac = get("BM_Reading" + a, "a/c"), ba = get("BM_ReadIniValue97" + a, "b/a");
            if (ac > 0 || ba > 0)
                std::printf("  %8lld bytes, Engine.Input %-5s  a/c = %5.2f (<= 3)   b/a = %7.1f (>= 20)\n",
                    static_cast<long long>(size), first ? "first" : "last", ac, ba);
        }
    }
    // Time per byte, and our own share: the parse-once reading less the bare system read.
    for (bool first : { true, false }) {
        double parse[3] = {}, system[3] = {};
        int i = 0;
        for (int64_t size : { KB64, MB1, MB16 }) {
            const std::string a = args(size, first);
            parse[i] = get("BM_Reading" + a, "a_us") * 1e3 / double(size);
            system[i] = get("BM_Reading" + a, "system_us") * 1e3 / double(size);
            ++i;
        }
        if (std::min({ parse[0], parse[1], parse[2] }) <= 0)
            continue;
        auto spread = [](const double(&v)[3]) {
            return std::max({ v[0], v[1], v[2] }) / std::min({ v[0], v[1], v[2] });
        };
        const double own[3] = { parse[0] - system[0], parse[1] - system[1], parse[2] - system[2] };
        std::printf("  Engine.Input %-5s  ns per byte at 64 KB / 1 MB / 16 MB, largest/smallest (<= 1.5):\n",
            first ? "first" : "last");
        std::printf("    parse-once                     %.3f / %.3f / %.3f, %.2f\n", parse[0], parse[1],
            parse[2], spread(parse));
        std::printf("    system read                    %.3f / %.3f / %.3f, %.2f\n", system[0], system[1],
            system[2], spread(system));
        std::printf("    parse-once less the system read %.3f / %.3f / %.3f, %.2f\n", own[0], own[1], own[2],
            spread(own));
    }
    if (const double w = get("BM_Write", "write/qsavefile"); w > 0)
        std::printf("  WriteIniValue / QSaveFile of the same bytes = %.2f (<= 1.6)\n", w);
    if (const double w = get("BM_Write", "write/plain"); w > 0)
        std::printf("  WriteIniValue / write + fsync + rename of the same bytes = %.2f (<= 1.5)\n", w);
    if (const double q = get("BM_FreshCopy", "a/qsettings"); q > 0)
        std::printf("  parse-once / QSettings on a fresh 64 KB copy = %.3f (<= 0.1)\n", q);
    benchmark::Shutdown();
    return 0;
}
