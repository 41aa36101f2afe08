// A profile is outside input, so its names may be chosen to hurt: 20,000 entry names that all share
// one hash under a hash function fixed for every run would put every entry in one chain of the
// section's table. This reads such a file against one of random names of the same length and
// count; with the hash seeded per process the two cost about the same. Both sides run in turn in
// one loop (bench/Paired.h).
//
// The crafted names collide under the hash with seed 0, which is the function a build without a
// per-process seed would use: each name is 16 bytes, two words, and the second word is chosen so
// that the state after it is the same for every name.

#include "Paired.h"
#include "core/files/NameTable.h"
#include "core/files/mINIFile.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int NameCount = 20000;

// Bytes a name may hold that the hash takes as they are: no line break, no "=", no capital letter
// (folded before hashing), nothing below "!".
bool usableNameByte(uchar c)
{
    return c > ' ' && c != '=' && c != 0x7f && !(c >= 'A' && c <= 'Z');
}

bool usableWord(quint64 word)
{
    for (int i = 0; i < 8; ++i) {
        if (!usableNameByte(uchar(word >> (8 * i))))
            return false;
    }
    return true;
}

quint64 afterFirstWord(quint64 first)
{
    quint64 h = 0x9e3779b97f4a7c15ull ^ 16;
    h ^= first;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    return h;
}

QByteArray nameOf(quint64 first, quint64 second)
{
    QByteArray name(16, Qt::Uninitialized);
    std::memcpy(name.data(), &first, 8);
    std::memcpy(name.data() + 8, &second, 8);
    return name;
}

quint64 lowerLetters(QRandomGenerator &random)
{
    quint64 w = 0;
    for (int i = 0; i < 8; ++i)
        w |= quint64('a' + random.bounded(26)) << (8 * i);
    return w;
}

QByteArray profileOf(const QList<QByteArray> &names)
{
    QByteArray out = "[Engine.Input]\r\n";
    for (const QByteArray &name : names)
        out += name + "=Fire\r\n";
    return out;
}

QByteArray craftedProfile()
{
    QRandomGenerator random(7);
    const quint64 target = afterFirstWord(lowerLetters(random)) ^ lowerLetters(random);
    QList<QByteArray> names;
    while (names.size() < NameCount) {
        const quint64 first = lowerLetters(random);
        const quint64 second = target ^ afterFirstWord(first);
        if (usableWord(second))
            names.append(nameOf(first, second));
    }
    return profileOf(names);
}

// The same alphabet as the crafted names, bytes above 0x7f included, so that only the hash differs.
QByteArray randomProfile()
{
    QRandomGenerator random(11);
    QList<QByteArray> names;
    while (names.size() < NameCount) {
        const quint64 first = lowerLetters(random);
        const quint64 second = random.generate64();
        if (usableWord(second))
            names.append(nameOf(first, second));
    }
    return profileOf(names);
}

void lookUp(const QByteArray &profile)
{
    const bindex::IniSnapshot snapshot = bindex::IniSnapshot::fromBytes(profile);
    benchmark::DoNotOptimize(snapshot.section(QStringLiteral("Engine.Input")).value(QStringLiteral("F")));
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray crafted = craftedProfile();
    const QByteArray random = randomProfile();
    // The crafting is only worth its name if the names really collide under the fixed function.
    const QList<QByteArray> lines = crafted.split('\n');
    const size_t collided = bindex::NameHash(lines[1].left(16), 0);
    for (int i = 2; i < 50; ++i) {
        if (bindex::NameHash(lines[i].left(16), 0) != collided) {
            std::fprintf(stderr, "bench_names: the crafted names do not collide\n");
            return 1;
        }
    }

    double ratio = 0;
    benchmark::RegisterBenchmark("CraftedNames",
        [&](benchmark::State &state) {
            bench::runPaired(state,
                { { "crafted_us", [&] { lookUp(crafted); } }, { "random_us", [&] { lookUp(random); } } },
                { { "crafted/random", 0, 1 } });
            ratio = state.counters["crafted/random"];
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d names of 16 bytes, %lld bytes a file; ratio of medians, both timed in turn in one loop\n",
        NameCount, static_cast<long long>(crafted.size()));
    std::printf("crafted names / random names = %.2f (goal <= 2)\n", ratio);
    return 0;
}
