#include "CatalogueOracle.h"

#include "core/bindings/BindingLine.h"
#include "core/bindings/Catalogue.h"

#include <QRandomGenerator>
#include <QTest>

using namespace bindex;

Q_DECLARE_METATYPE(bindex::EditorFields)

namespace bindex {
char *toString(const EditorFields &f)
{
    const QString text
        = QStringLiteral("{key '%1' a1 '%2' a2 '%3' hand '%4' squad '%5' voice '%6' voice2 '%7' "
                         "radio %8 text '%9' txt '%10'}")
              .arg(f.cboKey, f.cboActions, f.cboActions2, f.cboHand, f.cboSquad, f.cboVoice, f.cboVoice2,
                  f.chkRadio ? QStringLiteral("on") : QStringLiteral("off"), f.cboText, f.txtText);
    return qstrdup(text.toUtf8().constData());
}
} // namespace bindex

namespace {

struct F
{
    EditorFields f;
    F &key(const QString &v) { return f.cboKey = v, *this; }
    F &a1(const QString &v) { return f.cboActions = v, *this; }
    F &a2(const QString &v) { return f.cboActions2 = v, *this; }
    F &hand(const QString &v) { return f.cboHand = v, *this; }
    F &squad(const QString &v) { return f.cboSquad = v, *this; }
    F &voice(const QString &channel, const QString &command)
    {
        f.cboVoice = channel;
        f.cboVoice2 = command;
        return *this;
    }
    F &radio(bool v = true) { return f.chkRadio = v, *this; }
    F &text(const QString &channel, const QString &v)
    {
        f.cboText = channel;
        f.txtText = v;
        return *this;
    }
    operator EditorFields() const { return f; }
};

const QString EveryKindOfCommand = QStringLiteral(
    "Fire|Reload|CommoHand|CommoSendMessage 2|CommoSquad|CommoSendMessage 13|CommoShout|CommoSendMessage 3|"
    "CommoRadio|CommoSendMessage 99|Teamsay cover me");

EditorFields EveryKindOfCommandFields()
{
    return F()
        .a1("Fire")
        .a2("Reload")
        .hand("Stop")
        .squad("Hit the dirt!")
        .voice("Shout", "Cover Me")
        .radio()
        .text("Teamsay", "cover me");
}

QString Filler(int segments)
{
    QString line;
    for (int i = 0; i < segments; ++i)
        line += QStringLiteral("nothing|");
    return line;
}

template <typename List> QString Pick(QRandomGenerator &random, const List &list)
{
    const auto index = random.bounded(int(list.size()) + 1);
    if (index == 0)
        return QString();
    if constexpr (requires { list[0].label; })
        return QString(list[index - 1].label);
    else
        return QString(list[index - 1]);
}

} // namespace

class tst_core_bindingline : public QObject
{
    Q_OBJECT
private slots:
    void readBindingLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("radioBefore");
        QTest::addColumn<EditorFields>("expected");

        QTest::newRow("empty") << "" << false << EditorFields(F());
        QTest::newRow("one space keeps radio") << " " << true << EditorFields(F().radio());
        QTest::newRow("single separator") << "|" << false << EditorFields(F());
        QTest::newRow("every kind of command") << EveryKindOfCommand << false << EveryKindOfCommandFields();
        QTest::newRow("empty segment 0")
            << "|CommoHand|CommoSendMessage 3" << false << EditorFields(F().hand("Get Down"));
        QTest::newRow("any case, spaces around")
            << "  fire |  RELOAD  " << false << EditorFields(F().a1("Fire").a2("Reload"));
        QTest::newRow("unknown segment ignored")
            << "Fire|NoSuchCommand|Reload" << false << EditorFields(F().a1("Fire").a2("Reload"));
        QTest::newRow("third action ignored")
            << "Fire|Reload|Jump" << false << EditorFields(F().a1("Fire").a2("Reload"));
        QTest::newRow("tab is not trimmed") << "\tFire|Jump" << false << EditorFields(F().a1("Jump"));
        QTest::newRow("action with a space") << "setindex 2|admin commandpost" << false
                                             << EditorFields(F().a1("SetIndex 2").a2("Admin CommandPost"));

        // Channel commands as actions.
        QTest::newRow("channel alone") << "CommoRadio" << true << EditorFields(F().a1("CommoRadio").radio());
        QTest::newRow("channel first, then action")
            << "CommoRadio|Fire" << true << EditorFields(F().a1("CommoRadio").a2("CommoRadio"));
        QTest::newRow("channel last") << "Fire|CommoRadio" << true << EditorFields(F().a1("Fire").radio());
        QTest::newRow("channel after empty segment")
            << "|CommoHand|Fire" << false << EditorFields(F().a1("CommoHand").a2("Fire"));
        QTest::newRow("channel in segment 0 with its message")
            << "CommoHand|CommoSendMessage 1" << false << EditorFields(F().a1("CommoHand").hand("Move Out"));
        QTest::newRow("squad in segment 0") << "commosquad|commosendmessage 18" << false
                                            << EditorFields(F().a1("CommoSquad").squad("Great job team!"));

        // Message commands the tables do not know, or not in the reader's form.
        QTest::newRow("hand 7") << "|CommoHand|CommoSendMessage 7" << false
                                << EditorFields(F().a1("CommoHand"));
        QTest::newRow("whisper 29") << "|CommoWhisper|CommoSendMessage 29" << false
                                    << EditorFields(F().a1("CommoWhisper"));
        QTest::newRow("leading zero")
            << "|CommoRadio|CommoSendMessage 05" << true << EditorFields(F().a1("CommoRadio"));
        QTest::newRow("two spaces") << "|CommoHand|CommoSendMessage  5" << false
                                    << EditorFields(F().a1("CommoHand"));
        QTest::newRow("trailing letter")
            << "|CommoHand|CommoSendMessage 5x" << false << EditorFields(F().a1("CommoHand"));
        QTest::newRow("three digits")
            << "|CommoRadio|CommoSendMessage 099" << false << EditorFields(F().a1("CommoRadio"));
        QTest::newRow("other digits") << QStringLiteral("|CommoHand|CommoSendMessage \u0662") << false
                                      << EditorFields(F().a1("CommoHand"));
        QTest::newRow("any case, spaces around message")
            << "| commohand |  COMMOSENDMESSAGE 3 " << false << EditorFields(F().hand("Get Down"));

        // Voice messages and the radio return.
        QTest::newRow("whisper in segment 0")
            << "CommoWhisper|CommoSendMessage 22" << false
            << EditorFields(F().a1("CommoWhisper").voice("Whisper", "Flash 'em"));
        QTest::newRow("radio voice and return")
            << "|CommoRadio|CommoSendMessage 8|CommoRadio|CommoSendMessage 99" << false
            << EditorFields(F().voice("Radio", "Roger").radio());
        QTest::newRow("return alone")
            << "|CommoRadio|CommoSendMessage 99" << false << EditorFields(F().radio());
        QTest::newRow("later radio group unticks")
            << "|CommoRadio|CommoSendMessage 99|CommoRadio|CommoSendMessage 8" << false
            << EditorFields(F().voice("Radio", "Roger"));
        QTest::newRow("99 after shout")
            << "|CommoShout|CommoSendMessage 99" << true << EditorFields(F().a1("CommoShout").radio());
        QTest::newRow("later voice wins") << "|CommoShout|CommoSendMessage 3|CommoWhisper|CommoSendMessage 32"
                                          << false << EditorFields(F().voice("Whisper", "Medic! [Position]"));
        QTest::newRow("same label, own table")
            << "|CommoHand|CommoSendMessage 5|CommoShout|CommoSendMessage 24" << false
            << EditorFields(F().hand("Ready").voice("Shout", "Ready"));

        // Text commands.
        QTest::newRow("say, two spaces")
            << "Say  need ammo  " << false << EditorFields(F().text("Say", " need ammo"));
        QTest::newRow("bare channel word") << "Teamsay   " << false << EditorFields(F().a1("TeamSay"));
        QTest::newRow("say alone") << "say" << false << EditorFields(F().a1("Say"));
        QTest::newRow("capitals kept")
            << "TEAMSAY HELLO" << false << EditorFields(F().text("Teamsay", "HELLO"));
        QTest::newRow("globalsay") << "Globalsay gg" << false << EditorFields(F().text("Globalsay", "gg"));
        QTest::newRow("text cut at separator")
            << "Say hi|fire" << false << EditorFields(F().a1("Fire").text("Say", "hi"));
        QTest::newRow("later text wins")
            << "Say one|Teamsay two" << false << EditorFields(F().text("Teamsay", "two"));

        QTest::newRow("long segments match nothing")
            << "Fire|" + QString(1000, u'x') + "|CommoHand|" + QString(300, u'1') + "|Reload" << false
            << EditorFields(F().a1("Fire").a2("CommoHand"));
        QTest::newRow("non-ASCII is not a channel word")
            << QStringLiteral("\uff33ay hi|\u00c4ction") << false << EditorFields(F());

        // The sixteen-segment window.
        QTest::newRow("action in segment 15") << Filler(15) + "Fire" << false << EditorFields(F().a1("Fire"));
        QTest::newRow("action in segment 16") << Filler(16) + "Fire" << false << EditorFields(F());
        QTest::newRow("message in segment 16")
            << Filler(15) + "CommoHand|CommoSendMessage 2" << false << EditorFields(F().hand("Stop"));
        QTest::newRow("channel in segment 16")
            << Filler(16) + "CommoHand|CommoSendMessage 2" << false << EditorFields(F());
    }

    void readBindingLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, radioBefore);
        QFETCH(EditorFields, expected);
        QCOMPARE(ReadBindingLine(line, radioBefore), expected);
    }

    void checkEditorFields_data()
    {
        QTest::addColumn<EditorFields>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("focus");

        const QString voice = QStringLiteral("Please select a voice command.");
        QTest::newRow("key alone") << EditorFields(F().key("F")) << QString() << 0 << QString();
        QTest::newRow("radio without voice")
            << EditorFields(F().key("F").radio()) << QString() << 0 << QString();
        QTest::newRow("no key comes first") << EditorFields(F().voice("", "Roger").a2("Fire"))
                                            << "Please select a key to assign these key binds to."
                                            << int(MessageStyle::Critical) << QString();
        QTest::newRow("command without channel") << EditorFields(F().key("F").voice("", "Roger")) << voice
                                                 << int(MessageStyle::Information) << "cboVoice";
        QTest::newRow("channel without command") << EditorFields(F().key("F").voice("Shout", "")) << voice
                                                 << int(MessageStyle::Information) << "cboVoice2";
        QTest::newRow("channel without text")
            << EditorFields(F().key("F").text("Say", "")) << "Please enter your custom text."
            << int(MessageStyle::Information) << "txtText";
        QTest::newRow("line break is text")
            << EditorFields(F().key("F").text("", "\r\n")) << "Please select a custom action."
            << int(MessageStyle::Information) << "cboText";
        QTest::newRow("voice before text") << EditorFields(F().key("F").voice("Radio", "").text("", "hi"))
                                           << voice << int(MessageStyle::Information) << "cboVoice2";
        QTest::newRow("action 2 without action 1")
            << EditorFields(F().key("F").a2("Fire"))
            << "Please select action #1 before creating another action." << int(MessageStyle::Information)
            << "cboActions";
        QTest::newRow("spaces only pass")
            << EditorFields(F().key("F").text("Say", "   ")) << QString() << 0 << QString();

        const QString separator = QStringLiteral("Your custom text cannot contain the character |.");
        const QString unstorable
            = QStringLiteral("Your custom text holds characters that your user.ini cannot store.");
        const QString tooLong = QStringLiteral("The binding would be longer than 254 characters.");
        const int info = int(MessageStyle::Information);
        QTest::newRow("separator in text")
            << EditorFields(F().key("F").text("Say", "gg|wp")) << separator << info << "txtText";
        QTest::newRow("separator without channel: the channel is missing first")
            << EditorFields(F().key("F").text("", "gg|wp")) << "Please select a custom action." << info
            << "cboText";
        QTest::newRow("separator before what cannot be stored")
            << EditorFields(F().key("F").text("Say", "\u65e5|")) << separator << info << "txtText";
        // The first character the file cannot store is named, as it looks where it can be seen.
        const auto named = [&](const QString &character) -> QString {
            return unstorable + QStringLiteral("\r\nThe character ") + character
                + QStringLiteral(" cannot be stored in this file's 8-bit text (Windows-1252).");
        };
        QTest::newRow("character 8-bit text lacks")
            << EditorFields(F().key("F").text("Say", "caf\u00e9 \u65e5"))
            << named(QStringLiteral("'\u65e5' (U+65E5)")) << info << "txtText";
        QTest::newRow("Polish letter") << EditorFields(F().key("F").text("Say", "\u0105"))
                                       << named(QStringLiteral("'\u0105' (U+0105)")) << info << "txtText";
        QTest::newRow("outside the basic plane")
            << EditorFields(F().key("F").text("Say", "ok \U0001F600"))
            << named(QStringLiteral("'\U0001F600' (U+1F600)")) << info << "txtText";
        QTest::newRow("NUL") << EditorFields(F().key("F").text("Say", QStringLiteral("a") + QChar(0) + u'b'))
                             << named(QStringLiteral("U+0000")) << info << "txtText";
        QTest::newRow("windows-1252 passes")
            << EditorFields(F().key("F").text("Say", "\u20ac5 caf\u00e9")) << QString() << 0 << QString();
        QTest::newRow("254 characters pass")
            << EditorFields(F().key("F").a1("Fire").text("Say", QString(245, u'x'))) << QString() << 0
            << QString();
        QTest::newRow("255 characters")
            << EditorFields(F().key("F").a1("Fire").text("Say", QString(246, u'x'))) << tooLong << info
            << "txtText";
        QTest::newRow("255 characters without a text channel")
            << EditorFields(F().key("F").a1(QString(255, u'x'))) << tooLong << info << "cboActions";
    }

    // The check of the line's characters asks the file: what an 8-bit file cannot hold, a UTF-8 or UTF-16 one
    // can; the length counts characters, so a surrogate pair is one.
    void checkEditorFields_dependsOnTheFile()
    {
        const EditorFields japanese = F().key("F").text("Say", "\u65e5\u672c");
        QVERIFY(CheckEditorFields(japanese, TextEncoding::EightBit));
        QVERIFY(!CheckEditorFields(japanese, TextEncoding::Utf8));
        QVERIFY(!CheckEditorFields(japanese, TextEncoding::Utf16BigEndian));
        const EditorFields nul = F().key("F").text("Say", QString(QChar(0)));
        QVERIFY(CheckEditorFields(nul, TextEncoding::Utf8));
        QString smiles;
        for (int i = 0; i < 249; ++i)
            smiles += QStringLiteral("\U0001F600");
        QVERIFY(!CheckEditorFields(F().key("F").text("Say", smiles), TextEncoding::Utf8));
        QVERIFY(CheckEditorFields(F().key("F").text("Say", smiles + u'x'), TextEncoding::Utf8));
    }

    // The segments OK keeps: the stored line is loaded as the editor loads it (cut to 254
    // characters) and compared, whole, with what composing the loaded fields writes back.
    void keptSegments_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("a player's alias") << "Jump|MyCustomAlias 5" << QStringList { "MyCustomAlias 5" };
        QTest::newRow("everything shown") << EveryKindOfCommand << QStringList();
        QTest::newRow("letter case and blanks")
            << " fire |CommoHand|commosendmessage 2|  say   hi  there" << QStringList();
        QTest::newRow("third action") << "Fire|Reload|Jump" << QStringList { "Jump" };
        QTest::newRow("overridden text") << "Say first|Fire|Teamsay second" << QStringList { "Say first" };
        QTest::newRow("overridden hand signal keeps its pair")
            << "|CommoHand|CommoSendMessage 1|CommoHand|CommoSendMessage 2"
            << QStringList { "CommoHand", "CommoSendMessage 1" };
        QTest::newRow("radio return without voice")
            << "Fire|CommoRadio|CommoSendMessage 99" << QStringList { "CommoRadio", "CommoSendMessage 99" };
        QTest::newRow("channel command taken as an action")
            << "|CommoHand|CommoSendMessage 7" << QStringList { "CommoSendMessage 7" };
        QTest::newRow("channel command in both action fields") << "CommoRadio|Fire" << QStringList { "Fire" };
        QTest::newRow("empty segments and blanks") << "||Fire|| \t |MyAlias||" << QStringList { "MyAlias" };
        QTest::newRow("kept as stored")
            << "Fire| My  Alias \t|Other" << QStringList { " My  Alias \t", "Other" };
        QTest::newRow("beyond the segments the reader looks at")
            << "Fire" + QString(15, u'|') + "|Reload|Jump" << QStringList { "Reload", "Jump" };
        QStringList aliases;
        for (int i = 0; i < 30; ++i)
            aliases << QStringLiteral("MyAlias %1").arg(i + 10);
        QTest::newRow("long stored line: kept whole") << "Fire|" + aliases.join(u'|') << aliases;
        QTest::newRow("long command: kept whole")
            << "Fire|" + QString(1000, u'x') << QStringList { QString(1000, u'x') };
        QTest::newRow("long run of blanks after a placed action")
            << "Fire" + QString(300, u' ') + "|MyAlias" << QStringList { "MyAlias" };
    }

    void keptSegments()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, kept);
        const EditorFields loaded = ReadBindingLine(FirstCodePoints(stored, 254).toString(), false);
        QCOMPARE(KeptSegments(stored, loaded), kept);
    }

    void lineWithKeptSegments()
    {
        const QStringList kept { QStringLiteral("MyAlias 5"), QStringLiteral("Other") };
        QCOMPARE(LineWithKeptSegments(QStringLiteral("Fire"), kept), QStringLiteral("Fire|MyAlias 5|Other"));
        QCOMPARE(LineWithKeptSegments(QStringLiteral("|CommoHand|CommoSendMessage 2"), kept),
            QStringLiteral("|CommoHand|CommoSendMessage 2|MyAlias 5|Other"));
        QCOMPARE(LineWithKeptSegments(QString(), kept), QStringLiteral("MyAlias 5|Other"));
        QCOMPARE(KeepSegmentsQuestion(QStringLiteral("F"), kept),
            QStringLiteral(
                "The binding of F also holds commands that the lists cannot show:\r\nMyAlias 5\r\nOther\r\n"
                "Keep them at the end of the new binding?"));
    }

    // Whether the binding with the kept segments reads back whole: counted in characters, a
    // surrogate pair one, with the bar between the line and the segments.
    void keptSegmentsFit_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("fits");

        QTest::newRow("254") << "Fire" << QStringList { QString(249, u'x') } << true;
        QTest::newRow("255") << "Fire" << QStringList { QString(250, u'x') } << false;
        QTest::newRow("no line: no bar") << QString() << QStringList { QString(254, u'x') } << true;
        QTest::newRow("no line, 255") << QString() << QStringList { "a", QString(253, u'x') } << false;
        QString smiles;
        for (int i = 0; i < 249; ++i)
            smiles += QStringLiteral("\U0001F600");
        QTest::newRow("surrogate pairs, 254") << "Fire" << QStringList { smiles } << true;
        QTest::newRow("surrogate pairs, 255") << "Fire" << QStringList { smiles + u'x' } << false;
        QTest::newRow("many") << "Fire" << QStringList(100'000, "MyAlias") << false;
    }

    void keptSegmentsFit()
    {
        QFETCH(QString, composed);
        QFETCH(QStringList, kept);
        QFETCH(bool, fits);
        QCOMPARE(KeptSegmentsFit(composed, kept), fits);
        QCOMPARE(
            KeptSegmentsFit(composed, kept), CodePointCount(LineWithKeptSegments(composed, kept)) <= 254);
    }

    // A kept segment is one line of the question: a long one cut after 60 characters, never
    // inside a surrogate pair, and nothing in it starts another line.
    void keepQuestions_showEachSegmentOnOneShortLine_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("shown");

        QTest::newRow("60 characters") << QString(60, u'x') << QString(60, u'x');
        QTest::newRow("61 characters") << QString(61, u'x') << QString(60, u'x') + "...";
        QTest::newRow("surrogate pair at the cut")
            << QString(59, u'x') + QStringLiteral("\U0001F600\U0001F600")
            << QString(59, u'x') + QStringLiteral("\U0001F600...");
        QTest::newRow("line breaks and controls")
            << QStringLiteral("a\u2028b\u2029c\u0085d\u000be\tf") << "a b c d e f";
    }

    void keepQuestions_showEachSegmentOnOneShortLine()
    {
        QFETCH(QString, segment);
        QFETCH(QString, shown);
        const QString intro
            = QStringLiteral("The binding of F also holds commands that the lists cannot show:\r\n");
        QCOMPARE(KeepSegmentsQuestion(QStringLiteral("F"), { segment }),
            intro + shown + QStringLiteral("\r\nKeep them at the end of the new binding?"));
        QCOMPARE(CannotKeepSegmentsQuestion(QStringLiteral("F"), { segment }),
            intro + shown
                + QStringLiteral("\r\nThey cannot be kept: with them the binding would be longer than 254 "
                                 "characters.\r\nSave the new binding without them?"));
    }

    void checkEditorFields()
    {
        QFETCH(EditorFields, fields);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, focus);
        const auto failure = CheckEditorFields(fields, TextEncoding::EightBit);
        if (message.isEmpty()) {
            QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        QCOMPARE(int(failure->style), style);
        QCOMPARE(failure->focusField, focus);
    }

    void composeBindingLine_data()
    {
        QTest::addColumn<EditorFields>("fields");
        QTest::addColumn<QString>("line");

        QTest::newRow("nothing") << EditorFields(F().key("F")) << "";
        QTest::newRow("every kind of command") << EveryKindOfCommandFields() << EveryKindOfCommand;
        QTest::newRow("tour example")
            << EditorFields(F().a1("Fire").hand("Stop")) << "Fire|CommoHand|CommoSendMessage 2";
        QTest::newRow("hand only") << EditorFields(F().hand("Get Down")) << "|CommoHand|CommoSendMessage 3";
        QTest::newRow("look this way")
            << EditorFields(F().hand("Look This Way")) << "|CommoHand|CommoSendMessage 4";
        QTest::newRow("affirmative") << EditorFields(F().hand("Affirmative"))
                                     << "|CommoHand|CommoSendMessage 8";
        QTest::newRow("negative") << EditorFields(F().hand("Negative")) << "|CommoHand|CommoSendMessage 9";
        QTest::newRow("ready is 5 as a hand signal")
            << EditorFields(F().hand("Ready")) << "|CommoHand|CommoSendMessage 5";
        QTest::newRow("ready is 24 as a voice command")
            << EditorFields(F().voice("Shout", "Ready")) << "|CommoShout|CommoSendMessage 24";
        QTest::newRow("treat you") << EditorFields(F().voice("Radio", "Stop so I can Treat You"))
                                   << "|CommoRadio|CommoSendMessage 31";
        QTest::newRow("whisper medic with return")
            << EditorFields(F().voice("Whisper", "Medic! [Position]").radio())
            << "|CommoWhisper|CommoSendMessage 32|CommoRadio|CommoSendMessage 99";
        QTest::newRow("radio roger with return")
            << EditorFields(F().voice("Radio", "Roger").radio())
            << "|CommoRadio|CommoSendMessage 8|CommoRadio|CommoSendMessage 99";
        QTest::newRow("return without voice") << EditorFields(F().a1("Fire").radio()) << "Fire";
        QTest::newRow("form up") << EditorFields(F().squad("Squad, form up!"))
                                 << "|CommoSquad|CommoSendMessage 1";
        QTest::newRow("setindex and form up") << EditorFields(F().a1("SetIndex 2").squad("Squad, form up!"))
                                              << "SetIndex 2|CommoSquad|CommoSendMessage 1";
        QTest::newRow("same action twice") << EditorFields(F().a1("Fire").a2("Fire")) << "Fire|Fire";
        QTest::newRow("channel command as action") << EditorFields(F().a1("CommoHand")) << "CommoHand";
        QTest::newRow("globalsay") << EditorFields(F().text("Globalsay", "gg")) << "|Globalsay gg";
        QTest::newRow("separator in text") << EditorFields(F().text("Say", "a|b")) << "|Say a|b";
        QTest::newRow("spaces only") << EditorFields(F().text("Say", "   ")) << "|Say    ";
        QTest::newRow("line breaks") << EditorFields(F().text("Say", "a\r\nb\rc\nd")) << "|Say a b c d";
        QTest::newRow("line feed then return") << EditorFields(F().text("Say", "\n\r")) << "|Say   ";
        QTest::newRow("text without channel") << EditorFields(F().a1("Jump").text("", "hi")) << "Jump";
    }

    void composeBindingLine()
    {
        QFETCH(EditorFields, fields);
        QFETCH(QString, line);
        QCOMPARE(ComposeBindingLine(fields), line);
    }

    // Everything the editor can offer that the reader is meant to give back unchanged.
    void composeThenRead_givesTheFieldsBack()
    {
        QRandomGenerator random(20240611);
        const QString alphabet = QStringLiteral("aZ9 |!'\r\n\u00e9");
        int checked = 0;
        for (int round = 0; round < 20000; ++round) {
            EditorFields fields;
            fields.cboKey = QStringLiteral("F");
            fields.cboActions = Pick(random, ActionCatalogue());
            fields.cboActions2 = Pick(random, ActionCatalogue());
            fields.cboHand = Pick(random, HandSignals());
            fields.cboSquad = Pick(random, SquadCommands());
            fields.cboVoice = Pick(random, VoiceChannels());
            fields.cboVoice2 = fields.cboVoice.isEmpty() ? QString() : Pick(random, VoiceCommands());
            fields.chkRadio = !fields.cboVoice2.isEmpty() && random.bounded(2);
            fields.cboText = Pick(random, TextChannels());
            if (!fields.cboText.isEmpty()) {
                const int length = random.bounded(1, 8);
                for (int i = 0; i < length; ++i)
                    fields.txtText += alphabet[random.bounded(int(alphabet.size()))];
            }

            if (CheckEditorFields(fields, TextEncoding::EightBit) || IsChannelCommand(fields.cboActions)
                || IsChannelCommand(fields.cboActions2) || (fields.chkRadio && fields.cboVoice2.isEmpty())
                || fields.txtText.contains(u'|') || fields.txtText.contains(u'\r')
                || fields.txtText.contains(u'\n') || fields.txtText.endsWith(u' '))
                continue;

            const QString line = ComposeBindingLine(fields);
            EditorFields expected = fields;
            expected.cboKey.clear();
            QCOMPARE(ReadBindingLine(line, false), expected);
            ++checked;
        }
        // The filter must leave a real sample, not a handful of lucky sets.
        QVERIFY2(checked > 2000, qPrintable(QString::number(checked)));
    }
};

QTEST_GUILESS_MAIN(tst_core_bindingline)
#include "tst_core_bindingline.moc"
