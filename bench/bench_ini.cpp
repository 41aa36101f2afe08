// Profile file access under load: the keyboard refresh's 97 lookups through one parse-once
// reading, through 97 ReadIniValue calls, and the bare cost of reading the file's bytes once; a
// one-entry save against writing the same bytes once with QSaveFile; and QSettings, the reader a
// Qt developer would reach for, on the same profile. The ratios are printed at the end of the run.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBINDEX_BENCH=ON
//   cmake --build build-bench && ./build-bench/bench_ini

#include "core/mINIFile.h"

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
#include <chrono>
#include <cstdio>
#include <map>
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

void setBytes(benchmark::State &state, const QString &file)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
    state.counters["file_bytes"] = double(QFileInfo(file).size());
}

// As the refresh does it: the section found once, then its 97 entries.
void BM_ParseOnce(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        const IniSnapshot snapshot = IniSnapshot::read(file);
        const IniSnapshot::Section keys = snapshot.section(Input);
        for (const char *key : KeyNames)
            benchmark::DoNotOptimize(keys.value(QLatin1String(key)));
    }
    setBytes(state, file);
}

// The same through value(section, key), naming the section at every lookup.
void BM_ParseOnceByName(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        const IniSnapshot snapshot = IniSnapshot::read(file);
        for (const char *key : KeyNames)
            benchmark::DoNotOptimize(snapshot.value(Input, QLatin1String(key)));
    }
    setBytes(state, file);
}

void BM_ReadIniValue97(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        for (const char *key : KeyNames)
            benchmark::DoNotOptimize(ReadIniValue(Input, QLatin1String(key), QString(), file));
    }
    setBytes(state, file);
}

void BM_ReadBytesOnce(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        benchmark::DoNotOptimize(f.readAll());
    }
    setBytes(state, file);
}

#ifdef Q_OS_UNIX
// The floor under any reading of the file: open, size and one read into a buffer of that size,
// which is what IniSnapshot::read does before it looks at the bytes.
void BM_ReadBytesSystem(benchmark::State &state)
{
    const QString file = profiles().path(state.range(0), state.range(1) != 0);
    const QByteArray name = QFile::encodeName(file);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0)
            state.SkipWithError("cannot open");
        QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        bytes.truncate(got < 0 ? 0 : qsizetype(got));
        ::close(fd);
        benchmark::DoNotOptimize(bytes);
    }
    setBytes(state, file);
}
#endif

void BM_WriteIniValue(benchmark::State &state)
{
    const QString file = profiles().dir.filePath(QStringLiteral("write.ini"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(makeProfile(64 * 1024, false));
    }
    int n = 0;
    for (auto _ : state)
        WriteIniValue(
            Input, QStringLiteral("F"), (n++ % 2) ? QStringLiteral("Fire") : QStringLiteral("Jump"), file);
    setBytes(state, file);
}

void BM_QSaveFileOnce(benchmark::State &state)
{
    const QString file = profiles().dir.filePath(QStringLiteral("save.ini"));
    const QByteArray bytes = makeProfile(64 * 1024, false);
    for (auto _ : state) {
        QSaveFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    }
    setBytes(state, file);
}

// QSettings keeps what it has parsed for as long as the process runs, so every round reads a
// copy under a name it has not seen. Both sides read the same fresh copies. Only the reading is
// timed, by the clock around it: pausing the benchmark's own timers for the copy costs more per
// round than a lookup does, and would weigh on the faster side.
template <bool UseQSettings> void BM_FreshCopy(benchmark::State &state)
{
    const QByteArray bytes = makeProfile(64 * 1024, false);
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        const QString file = dir.filePath(QStringLiteral("copy%1.ini").arg(round++));
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write(bytes);
        }
        const auto start = std::chrono::steady_clock::now();
        if constexpr (UseQSettings) {
            QSettings settings(file, QSettings::IniFormat);
            settings.beginGroup(Input);
            for (const char *key : KeyNames)
                benchmark::DoNotOptimize(settings.value(QLatin1String(key)));
        } else {
            const IniSnapshot snapshot = IniSnapshot::read(file);
            const IniSnapshot::Section keys = snapshot.section(Input);
            for (const char *key : KeyNames)
                benchmark::DoNotOptimize(keys.value(QLatin1String(key)));
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["file_bytes"] = double(bytes.size());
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

BENCHMARK(BM_ParseOnce)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnceByName)->Args({ KB64, 1 })->Args({ KB64, 0 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIniValue97)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBytesOnce)->Apply(sizes)->Unit(benchmark::kMicrosecond);
#ifdef Q_OS_UNIX
BENCHMARK(BM_ReadBytesSystem)->Apply(sizes)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_WriteIniValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QSaveFileOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshCopy<false>)
    ->Name("BM_FreshCopy_ParseOnce")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshCopy<true>)->Name("BM_FreshCopy_QSettings")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keeps every result's time per iteration, for the ratios; with --benchmark_repetitions, the
// median of the repetitions.
class Collector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = s;
            else if (run.run_type == Run::RT_Iteration)
                seconds[run.run_name.str()] = s;
        }
        for (const auto &[name, s] : medians)
            seconds[name] = s;
    }

private:
    std::map<std::string, double> medians;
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

    auto &t = collector.seconds;
    auto get = [&](const std::string &name) {
        auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    std::printf("\nRatios (goal in brackets)\n");
    for (int64_t size : { KB64, MB1, MB16 }) {
        for (bool first : { true, false }) {
            const std::string a = args(size, first);
            const double parse = get("BM_ParseOnce" + a), calls = get("BM_ReadIniValue97" + a),
                         bytes = get("BM_ReadBytesOnce" + a);
            if (parse > 0 && bytes > 0 && calls > 0)
                std::printf("  %8lld bytes, Engine.Input %-5s  a/c = %5.2f (<= 3)   b/a = %7.1f (>= 20)\n",
                    static_cast<long long>(size), first ? "first" : "last", parse / bytes, calls / parse);
        }
    }
    for (const char *which :
        { "BM_ParseOnce", "BM_ReadIniValue97", "BM_ReadBytesOnce", "BM_ReadBytesSystem" }) {
        for (bool first : { true, false }) {
            double lo = 0, hi = 0;
            for (int64_t size : { KB64, MB1, MB16 }) {
                const double perByte = get(which + args(size, first)) / double(size);
                if (perByte <= 0)
                    continue;
                lo = lo == 0 ? perByte : std::min(lo, perByte);
                hi = std::max(hi, perByte);
            }
            if (lo > 0)
                std::printf(
                    "  %-18s Engine.Input %-5s  time per byte, largest/smallest over 64 KB..16 MB = %.2f "
                    "(<= 1.5)\n",
                    which, first ? "first" : "last", hi / lo);
        }
    }
    // Our own share: the parse-once reading less the bare system read, per byte.
    for (bool first : { true, false }) {
        double perByte[3] = {};
        int i = 0;
        for (int64_t size : { KB64, MB1, MB16 }) {
            const std::string a = args(size, first);
            perByte[i++] = (get("BM_ParseOnce" + a) - get("BM_ReadBytesSystem" + a)) / double(size);
        }
        if (perByte[0] > 0 && perByte[1] > 0 && perByte[2] > 0)
            std::printf("  parse-once less the system read, Engine.Input %-5s  ns per byte at 64 KB / 1 MB / "
                        "16 MB = %.3f / "
                        "%.3f / %.3f, largest/smallest = %.2f (<= 1.5)\n",
                first ? "first" : "last", perByte[0] * 1e9, perByte[1] * 1e9, perByte[2] * 1e9,
                std::max({ perByte[0], perByte[1], perByte[2] })
                    / std::min({ perByte[0], perByte[1], perByte[2] }));
    }
    if (get("BM_QSaveFileOnce") > 0)
        std::printf("  WriteIniValue / QSaveFile of the same bytes = %.2f (<= 2)\n",
            get("BM_WriteIniValue") / get("BM_QSaveFileOnce"));
    if (get("BM_FreshCopy_QSettings/manual_time") > 0)
        std::printf("  parse-once / QSettings on a fresh 64 KB copy = %.3f (<= 0.1)\n",
            get("BM_FreshCopy_ParseOnce/manual_time") / get("BM_FreshCopy_QSettings/manual_time"));
    benchmark::Shutdown();
    return 0;
}
