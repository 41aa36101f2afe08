// RefreshKeyboard through the real main window against reading user.ini's bytes once: the refresh
// should cost no more than a few readings of the file, since it parses the file once and then only
// updates the keys. Both sides run in turn in one loop (bench/Paired.h).

#include "Paired.h"
#include "core/UserIni.h"
#include "core/bindings/KeyboardMap.h"
#include "core/bindings/KeyboardRefresh.h"
#include "core/files/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A profile of about 64 KB shaped like the game's: many sections of engine settings around an
// "Engine.Input" section with the aliases and one binding for every key name.
QByteArray ExampleProfile(bool bound)
{
    QByteArray out;
    int section = 0;
    auto filler = [&](int bytes) {
        const qsizetype end = out.size() + bytes;
        while (out.size() < end) {
            out += "[Engine.Settings" + QByteArray::number(section++) + "]\r\n";
            for (int i = 0; i < 40; ++i)
                out += "Setting" + QByteArray::number(i) + "=" + QByteArray::number(i * 37 % 1000)
                    + ".000000\r\n";
            out += "\r\n";
        }
    };
    filler(24 * 1024);
    out += "[Engine.Input]\r\n";
    for (int i = 0; i < 60; ++i)
        out += "Aliases[" + QByteArray::number(i) + "]=(Command=\"Button bFire | Fire\",Alias=Fire"
            + QByteArray::number(i) + ")\r\n";
    for (QLatin1String name : bindex::KeyNameList()) {
        if (name.isEmpty())
            continue;
        out += QByteArray(name.data(), name.size()) + "="
            + (bound ? QByteArray("Fire|CommoHand|CommoSendMessage 2") : QByteArray()) + "\r\n";
    }
    out += "\r\n";
    filler(64 * 1024 - int(out.size()) - 1500);
    return out;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Keeps every result's counters; with --benchmark_repetitions, the medians over the repetitions.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> ratios;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || sawMedian))
                continue;
            sawMedian = sawMedian || median;
            if (const auto it = run.counters.find("refresh/read"); it != run.counters.end())
                ratios[run.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    bool sawMedian = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString boundIni = QDir::toNativeSeparators(dir.filePath(QStringLiteral("user.ini")));
    const QString unboundIni = QDir::toNativeSeparators(dir.filePath(QStringLiteral("unbound.ini")));
    if (!dir.isValid() || !WriteFile(boundIni, ExampleProfile(true))
        || !WriteFile(unboundIni, ExampleProfile(false))
        || !WriteFile(bindex::SettingsFilePath(dir.path()),
            "[Bindex.Path]\r\nPath=" + QFile::encodeName(boundIni) + "\r\n")) {
        std::fprintf(stderr, "cannot write the profiles\n");
        return 1;
    }
    bindex::SetApplicationDirectory(dir.path());
    bindex::DesktopRecorder desktop;

    auto *window = new frmMain;
    window->show();
    QApplication::processEvents();
    window->Form_Activate();
    window->RefreshKeyboard();

    // The window reads the file its located user.ini names, which a check sets from the settings file.
    auto locate = [&](const QString &userIni) {
        WriteFile(bindex::SettingsFilePath(dir.path()),
            "[Bindex.Path]\r\nPath=" + QFile::encodeName(userIni) + "\r\n");
        window->Form_Activate();
    };
    auto readFileBytes = [&] {
        QFile file(boundIni);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    };
    // Each activation reads the file again; most of the time no key has changed.
    benchmark::RegisterBenchmark("RefreshKeyboard",
        [&](benchmark::State &state) {
            locate(boundIni);
            bench::runPaired(state,
                { { "refresh_us", [&] { window->RefreshKeyboard(); } }, { "read_us", readFileBytes } },
                { { "refresh/read", 0, 1 } }, 4);
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // Where the time of a refresh goes: parsing the file, then the 97 lookups, then the window.
    benchmark::RegisterBenchmark("RefreshParts",
        [&](benchmark::State &state) {
            bench::runPaired(state,
                { { "read_us", readFileBytes },
                    { "snapshot_us", [&] { benchmark::DoNotOptimize(bindex::IniSnapshot::read(boundIni)); } },
                    { "paints_us",
                        [&] {
                            benchmark::DoNotOptimize(
                                bindex::KeyboardPaints(bindex::IniSnapshot::read(boundIni)));
                        } } },
                {}, 4);
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // The worst case: every key changes colour and tooltip at each run.
    benchmark::RegisterBenchmark("RefreshKeyboard_AllKeysChange",
        [&](benchmark::State &state) {
            bool bound = false;
            auto other = [&] {
                locate(bound ? boundIni : unboundIni);
                bound = !bound;
            };
            bench::runPaired(state,
                { { "refresh_us", [&] { window->RefreshKeyboard(); }, other }, { "read_us", readFileBytes } },
                { { "refresh/read", 0, 1 } }, 4);
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("profile size: %lld bytes; ratios of medians, both sides timed in turn in one loop\n",
        static_cast<long long>(QFileInfo(boundIni).size()));
    for (const auto &[name, ratio] : reporter.ratios)
        std::printf("%s / ReadFileBytes = %.2f (goal <= 10)\n", name.c_str(), ratio);
    delete window;
    return 0;
}
