#include "core/files/FileLimits.h"
#include "core/files/KeptCopy.h"
#include "platform/Console.h"
#include "platform/Desktop.h"
#include "ui/Version.h"
#include "ui/frmSplash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

using bindex::PrintText;

namespace {

enum ExitCode { Success = 0, NoDisplay = 1, UsageError = 2 };

// Options that Qt takes out of the command line itself when the application object is built. The
// parser is told of them, so that it calls none of them unknown and takes their values with them.
constexpr const char *QtOptionsWithValue[]
    = { "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet" };
constexpr const char *QtFlags[] = { "reverse", "widgetcount", "testability" };

// On X11 and Wayland desktops Qt aborts without a display; a plain sentence helps more.
bool DisplayAvailable(const QCommandLineParser &parser)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return parser.isSet(QStringLiteral("platform")) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(parser);
    return true;
#endif
}

// What cannot be shown: the display of the X or Wayland platform, or the platform itself.
QString UnopenedPlace(const QCommandLineParser &parser)
{
    QString platform = parser.value(QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    QString display = parser.value(QStringLiteral("display"));
    if (display.isEmpty() && (name.isEmpty() || name == QLatin1String("xcb")))
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty() && (name.isEmpty() || name.startsWith(QLatin1String("wayland"))))
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        return QStringLiteral("the display ") + display;
    return QStringLiteral("the platform ")
        + (platform.isEmpty() ? QStringLiteral("of this desktop") : platform);
}

QString unopenedLine;

// While the application object is built, Qt's platform says when it cannot reach its display in
// warnings and then ends the program with a fatal message; the player gets one plain line and the
// exit code of a missing display instead.
void StartupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        PrintText(
            stderr, QStringLiteral("bindex: ") + unopenedLine + QStringLiteral(" could not be opened\n"));
        std::_Exit(NoDisplay);
    }
    if (context.category && QByteArrayView(context.category).startsWith("qt.qpa."))
        return;
    std::fputs(qFormatLogMessage(type, context, message).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// The options the parser is told of: ours, Qt's own (hidden from the help), and the one file.
void DescribeCommandLine(
    QCommandLineParser &parser, const QCommandLineOption &help, const QCommandLineOption &version)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Edits the key bindings of America's Army in its user.ini.\n"
                       "Qt's own options, such as -platform and -style, are accepted too."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("user.ini"),
        QStringLiteral("A user.ini to edit in this run in place of the one located with File > Path; "
                       "its path is not stored."),
        QStringLiteral("[user.ini]"));
}

// What is wrong with the command line, "" when nothing is.
QString CommandLineError(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments))
        return parser.errorText();
    // One user.ini is edited at a time.
    if (const QStringList files = parser.positionalArguments(); files.size() > 1)
        return QStringLiteral("Unexpected argument '") + files[1] + QStringLiteral("'.");
    return QString();
}

// The file named on the command line, in full and in native form; "" when none is named. Read
// from the application's arguments: on Windows those come in the system's wide characters, so
// that a path of any characters arrives whole.
QString UserIniArgument(QCommandLineParser &parser)
{
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().isEmpty())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath());
}

} // namespace

int main(int argc, char *argv[])
{
    bindex::IgnoreFileSizeSignal();
    QApplication::setApplicationName(QStringLiteral("Bindex"));
    QApplication::setApplicationVersion(QString::fromLatin1(bindex::ProgramVersionText));

    // The command line is read before the application object exists: --help and --version need
    // no display, and without one the application object could not be built.
    QCommandLineParser parser;
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Displays help on command line options."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Displays version information."));
    DescribeCommandLine(parser, help, version);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString programName
        = arguments.isEmpty() ? QStringLiteral("bindex") : QFileInfo(arguments[0]).fileName();
    // Without an application object the parser may not know what the program is called.
    QString usage = parser.helpText();
    usage.replace(QStringLiteral("<executable_name>"), programName);

    if (const QString error = CommandLineError(parser, arguments); !error.isEmpty()) {
        PrintText(stderr, programName + QStringLiteral(": ") + error + QLatin1Char('\n') + usage);
        return UsageError;
    }
    if (parser.isSet(help)) {
        PrintText(stdout, usage);
        return Success;
    }
    if (parser.isSet(version)) {
        PrintText(stdout,
            QApplication::applicationName() + QLatin1Char(' ') + QApplication::applicationVersion()
                + QLatin1Char('\n'));
        return Success;
    }
    if (!DisplayAvailable(parser)) {
        PrintText(stderr,
            QStringLiteral(
                "bindex: no display found; set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen\n"));
        return NoDisplay;
    }

    unopenedLine = UnopenedPlace(parser);
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(bindex::ApplicationId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bindex.svg")));
    // The program ends when its main window says so, not when the splash window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // Copies kept by saves that a crash cut off sit in the data directory, which the player
    // would never look into.
    if (const QList<bindex::InterruptedSave> saves = bindex::TakeInterruptedSaves(); !saves.isEmpty())
        bindex::MsgBox(
            bindex::InterruptedSavesMessage(saves), bindex::MessageStyle::Information, bindex::ProgramTitle);

    auto *splash = new frmSplash(UserIniArgument(parser));
    splash->show();
    return app.exec();
}
