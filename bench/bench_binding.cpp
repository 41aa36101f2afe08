// Reading and composing binding lines at the longest length a line can be read back with (254
// characters): the composed form, and a loose hand-written form with every segment in play.

#include "core/bindings/BindingLine.h"

#include <benchmark/benchmark.h>

using namespace bindex;

namespace {

constexpr int LineLength = 254;

EditorFields LongFields()
{
    EditorFields fields;
    fields.cboKey = QStringLiteral("F");
    fields.cboActions = QStringLiteral("Fire");
    fields.cboActions2 = QStringLiteral("Reload");
    fields.cboHand = QStringLiteral("Stop");
    fields.cboSquad = QStringLiteral("Hit the dirt!");
    fields.cboVoice = QStringLiteral("Shout");
    fields.cboVoice2 = QStringLiteral("Cover Me");
    fields.chkRadio = true;
    fields.cboText = QStringLiteral("Teamsay");
    fields.txtText = QStringLiteral("cover me");
    // Pad the custom text so that the whole line is exactly LineLength characters.
    const qsizetype shortBy = LineLength - ComposeBindingLine(fields).size();
    fields.txtText += QString(shortBy, u'x');
    return fields;
}

// Sixteen segments and more in mixed case with spaces around them, as people write them by hand.
QString LooseLine()
{
    QString line = QStringLiteral(
        " FIRE | reload |nothing| commohand | CommoSendMessage 2 |CommoSquad|commosendmessage "
        "13| commoshout |COMMOSENDMESSAGE 3|CommoRadio|CommoSendMessage 99|jump|crouching|"
        "CommoWhisper|CommoSendMessage 32|say need ammo ");
    while (line.size() < LineLength)
        line += u'x';
    line.truncate(LineLength);
    return line;
}

void BM_ReadBindingLine_Composed(benchmark::State &state)
{
    const QString line = ComposeBindingLine(LongFields());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBindingLine(line, false));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * line.size());
    state.counters["chars"] = double(line.size());
}
BENCHMARK(BM_ReadBindingLine_Composed);

void BM_ReadBindingLine_Loose(benchmark::State &state)
{
    const QString line = LooseLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBindingLine(line, false));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * line.size());
    state.counters["chars"] = double(line.size());
}
BENCHMARK(BM_ReadBindingLine_Loose);

void BM_ComposeBindingLine(benchmark::State &state)
{
    const EditorFields fields = LongFields();
    qsizetype length = 0;
    for (auto _ : state) {
        const QString line = ComposeBindingLine(fields);
        length = line.size();
        benchmark::DoNotOptimize(line);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * length);
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_ComposeBindingLine);

} // namespace

BENCHMARK_MAIN();
