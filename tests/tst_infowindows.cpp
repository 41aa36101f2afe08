#include "ShownToolTip.h"

#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/Twips.h"
#include "ui/Links.h"
#include "ui/frmAbout.h"
#include "ui/frmLinks.h"
#include "ui/frmMain.h"
#include "ui/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace bindex;

namespace {

std::unique_ptr<QWidget> MakeWindow(const QString &name, QWidget *owner = nullptr)
{
    if (name == QLatin1String("frmAbout"))
        return std::make_unique<frmAbout>(owner);
    if (name == QLatin1String("frmLinks"))
        return std::make_unique<frmLinks>(owner);
    return std::make_unique<frmSplash>(owner);
}

QList<frmMain *> MainWindows()
{
    QList<frmMain *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<frmMain *>(window))
            found << main;
    }
    return found;
}

// Tells of every widget that is about to show.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void(QObject *)> shown)
        : shown(std::move(shown))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shown(watched);
        return false;
    }

private:
    std::function<void(QObject *)> shown;
};

} // namespace

class tst_infowindows : public QObject
{
    Q_OBJECT

    QTemporaryDir applicationDirectory;
    std::unique_ptr<DesktopRecorder> desktop;

private slots:
    void initTestCase()
    {
        // The main window reads the settings file of the application directory when it appears.
        QVERIFY(applicationDirectory.isValid());
        SetApplicationDirectory(applicationDirectory.path());
    }

    void init() { desktop = std::make_unique<DesktopRecorder>(); }

    void cleanup()
    {
        qDeleteAll(MainWindows());
        desktop.reset();
    }

    void cleanupTestCase() { SetApplicationDirectory(QString()); }

    void pictures_renderAtTheirFixedSizes_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("window icon") << ":/bindex.svg" << QSize(64, 64);
        QTest::newRow("crosshair") << ":/crosshair.svg" << QSize(32, 32);
        QTest::newRow("emblem") << ":/emblem.svg" << TwipsSize(1350, 1230);
        QTest::newRow("splash") << ":/splash.svg" << TwipsSize(3915, 3195);
        QTest::newRow("window key") << ":/windows-key.svg" << TwipsSize(240, 195);
        QTest::newRow("menu key") << ":/menu-key.svg" << TwipsSize(165, 195);
    }

    void pictures_renderAtTheirFixedSizes()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        QSvgRenderer renderer(resource);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), size);
    }

    void linkLabel_click_opensItsCaptionOnceAndStaysOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        QTest::newRow("donations") << "frmAbout"
                                   << "lblPP" << SiteAddress(Site::Donations);
        QTest::newRow("Bindex") << "frmLinks"
                                << "lblURL" << SiteAddress(Site::Bindex);
        QTest::newRow("makers") << "frmLinks"
                                << "lblVarnholt" << SiteAddress(Site::Varnholt);
        QTest::newRow("game") << "frmLinks"
                              << "lblAA" << SiteAddress(Site::AmericasArmy);
        QTest::newRow("servers") << "frmLinks"
                                 << "lblGoAA" << SiteAddress(Site::GoAmericasArmy);
        QTest::newRow("anti-cheat") << "frmLinks"
                                    << "lblPB" << SiteAddress(Site::PunkBuster);
        QTest::newRow("league") << "frmLinks"
                                << "lblTWL" << SiteAddress(Site::TeamWarfareLeague);
        QTest::newRow("tracker") << "frmLinks"
                                 << "lblTracker" << SiteAddress(Site::AAOTracker);
    }

    void linkLabel_click_opensItsCaptionOnceAndStaysOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, address);
        std::unique_ptr<QWidget> form = MakeWindow(window);
        form->show();
        auto *link = form->findChild<QLabel *>(label);
        QVERIFY(link);
        QCOMPARE(link->text(), address);
        QVERIFY(address.startsWith(QLatin1String("https://")));
        // The whole address shows.
        QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(address));
        QVERIFY(link->geometry().right() < form->width());

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(desktop->links, QStringList { address });
        QVERIFY(form->isVisible());

        // The caption at the moment of the click is what opens.
        link->setText(QStringLiteral("https://example.org/moved"));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(desktop->links, (QStringList { address, QStringLiteral("https://example.org/moved") }));

        // Only the left button's click opens, and only when released over the label.
        QTest::mouseClick(link, Qt::RightButton);
        QTest::mousePress(link, Qt::LeftButton);
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, 2));
        QCOMPARE(desktop->links.size(), 2);
        QVERIFY(form->isVisible());

        // A double click, as the window system delivers it (press, release, press, double click,
        // release), is one click: one browser tab, not two.
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, link->mapTo(form.get(), QPoint(2, 2)));
        QCOMPARE(desktop->links.size(), 3);
        QVERIFY(form->isVisible());

        // Where no browser opens it, the address is shown on a line of its own to be copied.
        QVERIFY(desktop->messages.isEmpty());
        link->setText(address);
        desktop->linksFail = true;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(desktop->messages,
            (QList<ShownMessage> { { QStringLiteral("No web browser could be found to open this address. You "
                                                    "can copy it from here into your browser:\n\n")
                    + address,
                MessageStyle::Critical, QStringLiteral("Error"), TextSelection::Selectable } }));
        QCOMPARE(desktop->links.size(), 4);
        QVERIFY(form->isVisible());

        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
    }

    // A link's description shows whole on one row, as written, not folded into a narrow box; one
    // that Qt would take for markup reads as written too.
    void linkLabel_toolTip_oneRowAsWritten_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toolTip"); // null for the label's own
        QTest::newRow("Bindex, two sentences") << "lblURL" << QString();
        QTest::newRow("makers") << "lblVarnholt" << QString();
        QTest::newRow("markup") << "lblPB"
                                << "Anti-cheat <b>System</b> &amp;  more";
    }
    void linkLabel_toolTip_oneRowAsWritten()
    {
        QFETCH(QString, label);
        QFETCH(QString, toolTip);
        std::unique_ptr<QWidget> form = MakeWindow(QStringLiteral("frmLinks"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto *link = form->findChild<QLabel *>(label);
        QVERIFY(link);
        if (toolTip.isNull())
            toolTip = link->toolTip();
        else
            link->setToolTip(toolTip);
        QVERIFY(!toolTip.isEmpty());
        const ShownToolTip tip = showToolTip(link);
        QVERIFY(!tip.size.isEmpty());
        QCOMPARE(tip.reads, toolTip);
        QVERIFY2(tip.size.height() < 2 * tip.rowHeight, qPrintable(QString::number(tip.size.height())));
        if (!Qt::mightBeRichText(toolTip))
            QCOMPARE(tip.text, toolTip);
    }

    void emblem_hasNoClickAction_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("about") << "frmAbout" << SiteAddress(Site::AmericasArmy);
        QTest::newRow("links") << "frmLinks" << QString();
    }

    void emblem_hasNoClickAction()
    {
        QFETCH(QString, window);
        QFETCH(QString, toolTip);
        std::unique_ptr<QWidget> form = MakeWindow(window);
        form->show();
        auto *emblem = form->findChild<QLabel *>(QStringLiteral("imgAA"));
        QVERIFY(emblem);
        QCOMPARE(emblem->toolTip(), toolTip);
        QVERIFY(!emblem->pixmap().isNull());
        QTest::mouseClick(emblem, Qt::LeftButton);
        QTest::mouseDClick(emblem, Qt::LeftButton);
        QVERIFY(desktop->links.isEmpty());
        QVERIFY(form->isVisible());
    }

    void dialog_isModalOverMainWindowAndUnloads_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("closing");
        const QStringList ways { QStringLiteral("OK click"), QStringLiteral("Enter"),
            QStringLiteral("Escape"), QStringLiteral("access key"), QStringLiteral("close box") };
        for (const QString &way : ways) {
            QTest::addRow("about, %s", qPrintable(way)) << "frmAbout"
                                                        << "About Bindex v1.0.0" << way;
            QTest::addRow("links, %s", qPrintable(way)) << "frmLinks"
                                                        << "Bindex Related Links" << way;
        }
    }

    void dialog_isModalOverMainWindowAndUnloads()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, closing);
        auto *main = new frmMain;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));

        QString modalName;
        QString focus;
        bool closedByTest = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            modalName = modal->objectName();
            modal->activateWindow();
            if (QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; })
                && QApplication::focusWidget())
                focus = QApplication::focusWidget()->objectName();
            auto *ok = modal->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            if (closing == QLatin1String("OK click"))
                QTest::mouseClick(ok, Qt::LeftButton);
            else if (closing == QLatin1String("Enter"))
                QTest::keyClick(modal, Qt::Key_Return);
            else if (closing == QLatin1String("Escape"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (closing == QLatin1String("access key"))
                QTest::keyClick(modal, Qt::Key_O, Qt::AltModifier);
            else
                modal->close();
        });
        // Whatever happens above, the nested loop must end.
        QTimer::singleShot(5000, this, [&] {
            if (QWidget *still = QApplication::activeModalWidget()) {
                closedByTest = true;
                still->close();
            }
        });

        QDialog *dialog = window == QLatin1String("frmAbout") ? static_cast<QDialog *>(new frmAbout(main))
                                                              : static_cast<QDialog *>(new frmLinks(main));
        QPointer<QDialog> guard(dialog);
        QCOMPARE(dialog->windowTitle(), caption);
        dialog->exec();

        QVERIFY(!closedByTest);
        QCOMPARE(modalName, window);
        QVERIFY(guard.isNull());
        QCOMPARE(focus, QStringLiteral("cmdOK"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(main->isVisible());
    }

    void window_hasFixedSizeAndShowsEverything_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::newRow("about") << "frmAbout" << TwipsSize(5160, 4335);
        QTest::newRow("links") << "frmLinks" << TwipsSize(5160, 4425);
        QTest::newRow("splash") << "frmSplash" << TwipsSize(3915, 3195);
    }

    void window_hasFixedSizeAndShowsEverything()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> form = MakeWindow(window);
        QCOMPARE(form->minimumSize(), size);
        QCOMPARE(form->maximumSize(), size);
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Nothing that shows is cut off, by its label or by the window's edge. Some labels
        // reach past the edge; their text must not.
        for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QRect shown = child->geometry();
            if (auto *label = qobject_cast<QLabel *>(child); label && !label->text().isEmpty()) {
                const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
                shown = label->fontMetrics()
                            .boundingRect(label->contentsRect(), flags, label->text())
                            .translated(label->pos());
                QVERIFY2(child->geometry().contains(shown), qPrintable(child->objectName()));
            }
            QVERIFY2(form->rect().contains(shown), qPrintable(child->objectName()));
        }
    }

    void about_requirementsNameThisSystem()
    {
        frmAbout about;
        const QString requirements = about.findChild<QLabel *>(QStringLiteral("Label2"))->text();
#if defined(Q_OS_WIN)
        QCOMPARE(requirements, QStringLiteral("Requirements: Windows Operating System and America's Army."));
#elif defined(Q_OS_LINUX)
        QCOMPARE(requirements, QStringLiteral("Requirements: Linux Operating System and America's Army."));
#else
        QVERIFY(requirements.endsWith(QLatin1String(" Operating System and America's Army.")));
#endif
    }

    void splash_creditShowsThreeLines()
    {
        std::unique_ptr<QWidget> splash = MakeWindow(QStringLiteral("frmSplash"));
        auto *credit = splash->findChild<QLabel *>(QStringLiteral("lblCredit"));
        QVERIFY(credit);
        QCOMPARE(
            credit->text(), QStringLiteral("Created by the\r\nVarnholt\r\n") + SiteAddress(Site::Varnholt));
        const int lines = credit->heightForWidth(credit->width()) / credit->fontMetrics().lineSpacing();
        QCOMPARE(lines, 3);
        QVERIFY(credit->fontMetrics().horizontalAdvance(SiteAddress(Site::Varnholt)) <= credit->width());
    }

    void splash_handsOverToMainWindowAfterThreeSeconds()
    {
        auto *splash = new frmSplash;
        QPointer<frmSplash> guard(splash);
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // Three seconds, once, from the showing: the timer is running, and is fired here rather
        // than waited for.
        QCOMPARE(splash->tmrSplash->interval(), 3000);
        QVERIFY(splash->tmrSplash->isSingleShot());
        QVERIFY(splash->tmrSplash->isActive());
        QCoreApplication::processEvents();
        QVERIFY(MainWindows().isEmpty());

        // The splash window has gone by the time the main window shows.
        bool splashShownWithMain = true;
        ShowWatcher watcher([&](QObject *shown) {
            if (qobject_cast<frmMain *>(shown))
                splashShownWithMain = guard && guard->isVisible();
        });
        QVERIFY(QMetaObject::invokeMethod(splash->tmrSplash, "timeout"));
        QTRY_VERIFY(MainWindows().size() == 1 && MainWindows().first()->isVisible());
        QVERIFY(!splashShownWithMain);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(desktop->endRequests, 0);
        // Nothing still pending hands over a second time.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(MainWindows().size(), 1);
    }

    // The file named on the command line goes on to the main window, which edits it in this run.
    void splash_handsTheNamedFileToMainWindow()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString named = QDir::toNativeSeparators(folder.filePath(QStringLiteral("user.ini")));
        QFile file(named);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[Engine.Input]\nB=Jump\n") > 0);
        file.close();
        auto *splash = new frmSplash(named);
        splash->show();
        QVERIFY(QMetaObject::invokeMethod(splash->tmrSplash, "timeout"));
        QTRY_VERIFY(MainWindows().size() == 1 && MainWindows().first()->isVisible());
        QCOMPARE(MainWindows().first()->locatedUserIni().path(), named);
        QCOMPARE(MainWindows().first()->locatedUserIni().source(), LocatedUserIni::Source::CommandLine);
        QVERIFY(desktop->messages.isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(applicationDirectory.path()).filePath(QStringLiteral("Bindex.ini"))));
    }

    void splash_closedBeforeItsTime_endsTheProgram()
    {
        auto *splash = new frmSplash;
        QPointer<frmSplash> guard(splash);
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        splash->close();
        QCOMPARE(desktop->endRequests, 1);
        QTRY_VERIFY(guard.isNull());
        QVERIFY(MainWindows().isEmpty());
    }

    void screenshot_savedUnderBuildDirectory_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("splash") << "frmSplash";
        QTest::newRow("about") << "frmAbout";
        QTest::newRow("links") << "frmLinks";
    }

    void screenshot_savedUnderBuildDirectory()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> form = MakeWindow(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.size() / shot.devicePixelRatio(), form->size());
        const QDir directory(QStringLiteral(BINDEX_BINARY_DIR "/screenshots"));
        QVERIFY(directory.mkpath(QStringLiteral(".")));
        QVERIFY(shot.save(directory.filePath(window + QStringLiteral(".png"))));
    }
};

QTEST_MAIN(tst_infowindows)
#include "tst_infowindows.moc"
