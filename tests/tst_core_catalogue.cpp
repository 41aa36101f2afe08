#include "core/bindings/Catalogue.h"

#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>

using namespace bindex;

namespace {

QList<int> Numbers(std::span<const NumberedEntry> table)
{
    QList<int> numbers;
    for (const NumberedEntry &entry : table)
        numbers << entry.number;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

QStringList Labels(std::span<const NumberedEntry> table)
{
    QStringList labels;
    for (const NumberedEntry &entry : table)
        labels << QString(entry.label);
    return labels;
}

} // namespace

class tst_core_catalogue : public QObject
{
    Q_OBJECT
private slots:
    void actions_distinctWithoutRegardToCase()
    {
        QCOMPARE(ActionCatalogue().size(), 84u);
        QSet<QString> lowered;
        for (QLatin1String action : ActionCatalogue()) {
            QVERIFY(!action.isEmpty());
            QVERIFY2(!action.contains(u'|'), action.data());
            lowered.insert(QString(action).toLower());
        }
        // The reader matches without regard to case and takes the first equal entry.
        QCOMPARE(lowered.size(), 84);
    }

    void actions_includeChannelCommandsAndChatWords()
    {
        QStringList actions;
        for (QLatin1String action : ActionCatalogue())
            actions << QString(action);
        for (const char *word :
            { "CommoHand", "CommoRadio", "CommoShout", "CommoSquad", "CommoWhisper", "Say", "TeamSay" })
            QVERIFY2(actions.contains(QLatin1String(word)), word);
        QVERIFY(!actions.contains(QStringLiteral("Teamsay")));
    }

    void messageTables_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("hand signals") << 0 << (Range(1, 6) << 8 << 9);
        QTest::newRow("squad commands") << 1 << Range(1, 18);
        QTest::newRow("voice commands") << 2 << (Range(1, 28) << 31 << 32);
    }

    // Each number is used once, so a read message command chooses exactly one entry.
    void messageTables()
    {
        QFETCH(int, table);
        QFETCH(QList<int>, numbers);
        const std::span<const NumberedEntry> tables[] = { HandSignals(), SquadCommands(), VoiceCommands() };
        const auto entries = tables[table];
        QCOMPARE(Numbers(entries), numbers);
        const QStringList labels = Labels(entries);
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        for (const QString &label : labels)
            QVERIFY(!label.isEmpty() && !label.contains(u'|'));
        QVERIFY(!numbers.contains(RadioReturnNumber));
    }

    void voiceChannelsAndTextChannels()
    {
        QStringList channels;
        for (const VoiceChannel &channel : VoiceChannels())
            channels << QString(channel.label) + u'=' + QString(channel.command);
        QCOMPARE(channels, QStringList({ "Radio=CommoRadio", "Shout=CommoShout", "Whisper=CommoWhisper" }));
        QStringList texts;
        for (QLatin1String text : TextChannels())
            texts << QString(text);
        QCOMPARE(texts, QStringList({ "Teamsay", "Say", "Globalsay" }));
    }
};

QTEST_GUILESS_MAIN(tst_core_catalogue)
#include "tst_core_catalogue.moc"
