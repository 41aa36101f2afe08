// The key-binds editor on a key whose stored line holds far more than the lists can show: many short
// commands of a player's own, or one very long one. What is timed is what the player waits for:
// opening the editor on the key (the stored line read into the lists), and OK with Action #1
// changed, up to the question about the commands the lists cannot show, laid out in a real
// question box as the desktop would show it. Both against reading user.ini's bytes once, all in
// turn in one loop (bench/Paired.h); a line ten times as long should cost about ten times as much.
//
// The question is answered Cancel, which writes nothing and leaves the editor open for the next OK.

#include "Paired.h"
#include "core/UserIni.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/ListCombo.h"
#include "ui/frmSelectAction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct StoredLine
{
    const char *name;
    int commands; // commands of a player's own after "Fire"
    int commandLength; // each at least this long
};

const StoredLine StoredLines[] = {
    { "10^4 commands", 10'000, 0 },
    { "10^5 commands", 100'000, 0 },
    { "one 100 KB command", 1, 100 * 1024 },
    { "one 1 MB command", 1, 1024 * 1024 },
};

QByteArray BindingLine(const StoredLine &stored)
{
    QByteArray line = "Fire";
    for (int i = 0; i < stored.commands; ++i) {
        QByteArray command = "MyAlias " + QByteArray::number(i);
        if (command.size() < stored.commandLength)
            command += QByteArray(stored.commandLength - command.size(), 'x');
        line += '|' + command;
    }
    return line;
}

QByteArray Profile(const QByteArray &fLine)
{
    return "[Engine.Engine]\r\nRenderDevice=D3DDrv.D3DRenderDevice\r\n\r\n[Engine.Input]\r\n"
           "Aliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\nF="
        + fLine + "\r\nR=Reload\r\n";
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Shows the question as QuestionBox would and takes it away again: the box's layout of the text
// is what a player waits for before the buttons appear.
void LayOutQuestion(const bindex::AskedQuestion &question)
{
    QMessageBox box(QMessageBox::Question, question.title, question.text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.show();
    benchmark::DoNotOptimize(box.size());
    box.hide();
}

// Keeps the ratio counters of each benchmark; with --benchmark_repetitions, their medians.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::map<std::string, double>> ratios;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || sawMedian))
                continue;
            sawMedian = sawMedian || median;
            for (const char *name : { "open/read", "ok/read", "ok_ns_per_byte", "open_ns_per_byte" }) {
                if (const auto it = run.counters.find(name); it != run.counters.end())
                    ratios[run.run_name.function_name][name] = it->second.value;
            }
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
    const QString userIni = QDir::toNativeSeparators(dir.filePath(QStringLiteral("user.ini")));
    if (!dir.isValid()
        || !WriteFile(bindex::SettingsFilePath(dir.path()),
            "[Bindex.Path]\r\nPath=" + QFile::encodeName(userIni) + "\r\n")) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }
    bindex::SetApplicationDirectory(dir.path());
    bindex::LocatedUserIni located(bindex::SettingsFile);
    bindex::DesktopRecorder desktop;

    auto readFileBytes = [&] {
        QFile file(userIni);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    };
    for (const StoredLine &stored : StoredLines) {
        benchmark::RegisterBenchmark(stored.name,
            [&, stored](benchmark::State &state) {
                const QByteArray line = BindingLine(stored);
                if (!WriteFile(userIni, Profile(line)) || !located.check()) {
                    state.SkipWithError("cannot write user.ini");
                    return;
                }
                auto *editor = new frmSelectAction(located, QStringLiteral("F"), nullptr);
                editor->cboActions->setText(QStringLiteral("Jump"));
                auto open = [&] { delete new frmSelectAction(located, QStringLiteral("F"), nullptr); };
                auto ok = [&] {
                    desktop.questions.clear();
                    desktop.answers = { bindex::Answer::Cancel };
                    editor->cmdOK->click();
                    if (!desktop.questions.isEmpty())
                        LayOutQuestion(desktop.questions.constLast());
                };
                bench::runPaired(state,
                    { { "open_us", open }, { "ok_us", ok }, { "read_us", readFileBytes } },
                    { { "open/read", 0, 2 }, { "ok/read", 1, 2 } });
                state.counters["line_bytes"] = double(line.size());
                state.counters["ok_ns_per_byte"] = state.counters["ok_us"] * 1e3 / double(line.size());
                state.counters["open_ns_per_byte"] = state.counters["open_us"] * 1e3 / double(line.size());
                delete editor;
            })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("medians; each side timed in turn with reading user.ini once (read)\n");
    for (const auto &[name, counters] : reporter.ratios) {
        std::printf("%-20s", name.c_str());
        for (const auto &[counter, value] : counters)
            std::printf("  %s = %.3g", counter.c_str(), value);
        std::printf("\n");
    }
    return 0;
}
