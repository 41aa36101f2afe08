#include "platform/Desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace bindex;

Q_DECLARE_METATYPE(bindex::QuestionButtons)
Q_DECLARE_METATYPE(bindex::Answer)

class tst_platform_desktop : public QObject
{
    Q_OBJECT

private slots:
    void msgBox_showsItsTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        // Paths come from the user's directories and names; whatever they hold is text, never
        // markup.
        QTest::newRow("missing file") << QStringLiteral("/home/a/<h1>Games</h1>/user.ini does not exist.");
        QTest::newRow("not saved") << QStringLiteral(
            "Your key binds could not be saved to /home/a/<b>x</b>/user.ini");
    }

    void msgBox_showsItsTextAsWritten()
    {
        QFETCH(QString, text);
        QString shown;
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label))
                    shown = read->text(QAccessible::Name);
            }
            box->accept();
        });
        MsgBox(text, MessageStyle::Critical, QStringLiteral("Error"));
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(shown, text);
    }
    // A text that is to be copied (an address no browser opened) can be selected with the mouse
    // and the keyboard, and the box still goes with Enter.
    void msgBox_selectableText()
    {
        Qt::TextInteractionFlags flags;
        bool closedByEnter = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                flags = label->textInteractionFlags();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
            closedByEnter = !box->isVisible();
            if (box->isVisible())
                box->done(0); // a failing check must not leave the test waiting
        });
        MsgBox(QStringLiteral("Copy this:\n\nhttps://example.org"), MessageStyle::Critical,
            QStringLiteral("Error"), TextSelection::Selectable);
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(closedByEnter);
    }

    // The real box, driven from inside its modal loop: what it shows, and the answer each way of
    // closing it gives.
    void questionBox_answersAsPressed_data()
    {
        QTest::addColumn<QuestionButtons>("buttons");
        QTest::addColumn<Answer>("defaultButton");
        QTest::addColumn<QString>("press"); // "enter", "escape", "close", "yes", "no" or "ok"
        QTest::addColumn<Answer>("expected");

        const auto yesNo = QuestionButtons::YesNo;
        const auto yesNoCancel = QuestionButtons::YesNoCancel;
        QTest::newRow("yes/no, enter on yes") << yesNo << Answer::Yes << "enter" << Answer::Yes;
        QTest::newRow("yes/no, enter on no") << yesNo << Answer::No << "enter" << Answer::No;
        QTest::newRow("yes/no, escape") << yesNo << Answer::Yes << "escape" << Answer::No;
        QTest::newRow("yes/no, close box") << yesNo << Answer::Yes << "close" << Answer::No;
        QTest::newRow("yes/no, click yes") << yesNo << Answer::No << "yes" << Answer::Yes;
        QTest::newRow("yes/no, cancel default becomes no")
            << yesNo << Answer::Cancel << "enter" << Answer::No;
        QTest::newRow("yes/no/cancel, enter on yes") << yesNoCancel << Answer::Yes << "enter" << Answer::Yes;
        QTest::newRow("yes/no/cancel, enter on cancel")
            << yesNoCancel << Answer::Cancel << "enter" << Answer::Cancel;
        QTest::newRow("yes/no/cancel, escape") << yesNoCancel << Answer::Yes << "escape" << Answer::Cancel;
        QTest::newRow("yes/no/cancel, close box") << yesNoCancel << Answer::Yes << "close" << Answer::Cancel;
        QTest::newRow("yes/no/cancel, click no") << yesNoCancel << Answer::Yes << "no" << Answer::No;
        const auto okCancel = QuestionButtons::OkCancel;
        QTest::newRow("ok/cancel, enter on cancel")
            << okCancel << Answer::Cancel << "enter" << Answer::Cancel;
        QTest::newRow("ok/cancel, enter on ok") << okCancel << Answer::Ok << "enter" << Answer::Ok;
        QTest::newRow("ok/cancel, escape") << okCancel << Answer::Ok << "escape" << Answer::Cancel;
        QTest::newRow("ok/cancel, close box") << okCancel << Answer::Ok << "close" << Answer::Cancel;
        QTest::newRow("ok/cancel, click ok") << okCancel << Answer::Cancel << "ok" << Answer::Ok;
        QTest::newRow("ok/cancel, yes default becomes cancel")
            << okCancel << Answer::Yes << "enter" << Answer::Cancel;
    }

    void questionBox_answersAsPressed()
    {
        QFETCH(QuestionButtons, buttons);
        QFETCH(Answer, defaultButton);
        QFETCH(QString, press);
        QFETCH(Answer, expected);

        const QString text = QStringLiteral("Save the binds of <b>F</b>?");
        QString title, shown;
        QMessageBox::StandardButtons offered;
        QMessageBox::StandardButton defaultShown = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            icon = box->icon();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label))
                    shown = read->text(QAccessible::Name);
            }
            offered = box->standardButtons();
            defaultShown = box->standardButton(box->defaultButton());
            if (press == QLatin1String("enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (press == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == QLatin1String("close"))
                box->close();
            else
                box->button(press == QLatin1String("yes") ? QMessageBox::Yes
                           : press == QLatin1String("ok") ? QMessageBox::Ok
                                                          : QMessageBox::No)
                    ->click();
            if (box->isVisible())
                box->done(QMessageBox::NoButton); // a failing check must not leave the test waiting
        });
        const Answer answer = QuestionBox(text, buttons, defaultButton, QStringLiteral("Bindex"));

        QCOMPARE(answer, expected);
        QCOMPARE(title, QStringLiteral("Bindex"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(shown, text);
        const QMessageBox::StandardButtons expectedButtons = buttons == QuestionButtons::OkCancel
            ? QMessageBox::Ok | QMessageBox::Cancel
            : buttons == QuestionButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QCOMPARE(offered, expectedButtons);
        const QMessageBox::StandardButton asked = defaultButton == Answer::Yes ? QMessageBox::Yes
            : defaultButton == Answer::No                                      ? QMessageBox::No
            : defaultButton == Answer::Ok                                      ? QMessageBox::Ok
                                                                               : QMessageBox::Cancel;
        const QMessageBox::StandardButton escape
            = buttons == QuestionButtons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
        QCOMPARE(defaultShown, expectedButtons.testFlag(asked) ? asked : escape);
    }

    void questionBox_recorderAnswersInAdvanceAndRecords()
    {
        DesktopRecorder desktop;
        desktop.answers
            = { Answer::No, Answer::Cancel, Answer::Yes, Answer::Cancel, Answer::Ok, Answer::Yes };
        const QString title = QStringLiteral("Bindex");
        const QString text = QStringLiteral("...");
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNoCancel, Answer::Yes, title), Answer::No);
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNoCancel, Answer::No, title), Answer::Cancel);
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNo, Answer::Yes, title), Answer::Yes);
        // Not a button of this box: answered as Escape would answer it.
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNo, Answer::Cancel, title), Answer::No);
        QCOMPARE(QuestionBox(text, QuestionButtons::OkCancel, Answer::Cancel, title), Answer::Ok);
        // Yes is no button of OK and Cancel: as Escape, Cancel.
        QCOMPARE(QuestionBox(text, QuestionButtons::OkCancel, Answer::Yes, title), Answer::Cancel);
        // No answer left: as Escape.
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNoCancel, Answer::Yes, title), Answer::Cancel);
        QCOMPARE(QuestionBox(text, QuestionButtons::YesNo, Answer::Yes, title), Answer::No);

        QVERIFY(desktop.answers.isEmpty());
        QVERIFY(desktop.messages.isEmpty());
        const QList<AskedQuestion> asked = {
            { text, title, QuestionButtons::YesNoCancel, Answer::Yes },
            { text, title, QuestionButtons::YesNoCancel, Answer::No },
            { text, title, QuestionButtons::YesNo, Answer::Yes },
            { text, title, QuestionButtons::YesNo, Answer::No },
            { text, title, QuestionButtons::OkCancel, Answer::Cancel },
            { text, title, QuestionButtons::OkCancel, Answer::Cancel },
            { text, title, QuestionButtons::YesNoCancel, Answer::Yes },
            { text, title, QuestionButtons::YesNo, Answer::Yes },
        };
        QCOMPARE(desktop.questions, asked);
    }
};

QTEST_MAIN(tst_platform_desktop)
#include "tst_platform_desktop.moc"
