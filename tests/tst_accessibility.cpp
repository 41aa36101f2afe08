// Every window of the program, walked control by control as a screen reader sees it.

#include "ProgramWindows.h"

#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace bindex;

namespace {

QString AccessibleText(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

// The name a control carries: its own where it has one (what Windows' and macOS's screen readers
// speak for a combo box too), else the one Qt makes up from its caption.
QString ControlName(QWidget *control)
{
    return control->accessibleName().isEmpty() ? AccessibleText(control, QAccessible::Name)
                                               : control->accessibleName();
}

// What a screen reader says a control is. Qt on Unix names a combo box by its chosen entry ("/" for
// the drive list) and leaves the field's name to the label that names it; such a combo box counts
// as named only through that label.
bool HasName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return false;
    const QString name = accessible->text(QAccessible::Name).trimmed();
    if (name.isEmpty())
        return false;
    if (accessible->role() != QAccessible::ComboBox || name != accessible->text(QAccessible::Value).trimmed())
        return true;
    for (const auto &[label, relation] : accessible->relations(QAccessible::Label)) {
        if (!label->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The controls the keyboard can reach in `window`: its own, not those of a drop-down list, which
// is a window of its own and names its entries by their text.
QList<QWidget *> FocusableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->window() == window && child->focusPolicy() != Qt::NoFocus)
            controls << child;
    }
    return controls;
}

// What a label's text says of the field it names: without the access-key mark and the colon.
QString LabelName(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

class tst_accessibility : public QObject
{
    Q_OBJECT

    QTemporaryDir applicationDirectory;
    std::unique_ptr<DesktopRecorder> desktop;
    QPointer<QWidget> window;

private slots:
    void initTestCase()
    {
        QVERIFY(applicationDirectory.isValid());
        SetApplicationDirectory(applicationDirectory.path());
        desktop = std::make_unique<DesktopRecorder>();
    }

    void cleanupTestCase()
    {
        desktop.reset();
        SetApplicationDirectory(QString());
    }

    void cleanup() { delete window; }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("name");
        for (const WindowFactory &factory : ProgramWindows)
            QTest::newRow(factory.name) << QString::fromLatin1(factory.name);
    }

    // A control with no name is announced by its kind alone ("combo box"), which tells nothing.
    void everyWindow_everyFocusableControlNamed_data() { everyWindow_data(); }
    void everyWindow_everyFocusableControlNamed()
    {
        QFETCH(QString, name);
        window = MakeProgramWindow(name);
        QVERIFY(window);
        const QList<QWidget *> controls = FocusableControls(window);
        QStringList unnamed;
        for (QWidget *control : controls) {
            if (!HasName(control))
                unnamed << QStringLiteral("%1 (%2)").arg(
                    control->objectName(), QString::fromLatin1(control->metaObject()->className()));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // A label that names a field is its buddy, so screen readers that follow the label relation
    // find it, and the field's name says the label's words ("Hand:" names "Hand signal").
    void everyWindow_labelsNameTheirFields_data() { everyWindow_data(); }
    void everyWindow_labelsNameTheirFields()
    {
        QFETCH(QString, name);
        window = MakeProgramWindow(name);
        QVERIFY(window);
        for (QLabel *label : window->findChildren<QLabel *>()) {
            QWidget *field = label->buddy();
            if (!field)
                continue;
            QVERIFY2(field->window() == window, qPrintable(label->objectName()));
            const QString words = LabelName(label->text());
            const QString name = ControlName(field);
            QVERIFY2(name == words || name.startsWith(words + u' '),
                qPrintable(QStringLiteral("%1 names %2").arg(words, name)));
        }
    }

    void fieldNames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("accessibleName");
        const char *const rows[][3] = {
            { "frmSelectAction", "cboKey", "Key" },
            { "frmSelectAction", "cboActions", "Action #1" },
            { "frmSelectAction", "cboActions2", "Action #2" },
            { "frmSelectAction", "cboHand", "Hand signal" },
            { "frmSelectAction", "cboSquad", "Squad command" },
            { "frmSelectAction", "cboVoice", "Voice channel" },
            { "frmSelectAction", "cboVoice2", "Voice command" },
            { "frmSelectAction", "chkRadio", "Return to Radio" },
            { "frmSelectAction", "cboText", "Text channel" },
            { "frmSelectAction", "txtText", "Custom text" },
            { "frmSelectAction", "cmdClear", "Clear" },
            { "frmFile", "drv1", "Drive" },
            { "frmFile", "dir1", "Directory" },
            { "frmFile", "txtFileName", "File name" },
            { "frmBackup", "drv1", "Drive" },
            { "frmBackup", "dir1", "Directory" },
            { "frmBackup", "txtFileName", "File name" },
            { "frmRestore", "drv1", "Drive" },
            { "frmRestore", "dir1", "Directory" },
            { "frmRestore", "lstBackups", "Backups" },
        };
        for (const auto &row : rows)
            QTest::addRow("%s %s", row[0], row[1]) << row[0] << row[1] << row[2];
    }

    void fieldNames()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, accessibleName);
        this->window = MakeProgramWindow(window);
        QVERIFY(this->window);
        auto *widget = this->window->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(ControlName(widget), accessibleName);
    }

    // The check box's caption alone ("Radio") would read like the channel; its tooltip says what
    // ticking it does.
    void radioReturn_describedByItsTooltip()
    {
        window = MakeProgramWindow(QStringLiteral("frmSelectAction"));
        auto *radio = window->findChild<QWidget *>(QStringLiteral("chkRadio"));
        QVERIFY(radio);
        QCOMPARE(AccessibleText(radio, QAccessible::Description),
            QStringLiteral("Check this box to return to Radio"));
    }

    // Its entries are single names; the description says where the list stands, as it moves.
    void directoryList_describedByTheOpenDirectory()
    {
        window = MakeProgramWindow(QStringLiteral("frmBackup"));
        auto *list = window->findChild<DirectoryList *>(QStringLiteral("dir1"));
        QVERIFY(list);
        QCOMPARE(AccessibleText(list, QAccessible::Description), list->path());
        QTemporaryDir elsewhere;
        QVERIFY(list->setPath(elsewhere.path()));
        QCOMPARE(AccessibleText(list, QAccessible::Description), QDir::toNativeSeparators(elsewhere.path()));
    }
};

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
