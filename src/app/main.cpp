// corvexa: the start of the program. Everything after the start lives in the
// shell (start-up, login, exit) and the main screen.
#include "common/clock.h"
#include "shell/program_start_window.h"
#include "ui/main/main_launcher_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window or device is touched: installers and support
    // ask which program is there.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("corvexa %s\n", CORVEXA_VERSION);
            return 0;
        }
    }
    // While TZ is not set, the C library checks /etc/localtime on disk again at
    // every conversion to local time, several times a second here (the clock,
    // the log). Naming that same file lets it read the zone once; a time zone
    // changed while the program runs is taken at its next start.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    // The program ends through its own exit procedure, not when a window closes.
    app.setQuitOnLastWindowClosed(false);
    // Every text of the program is Chinese, the standard buttons of message
    // boxes and input boxes included ("确定", "取消").
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    ProgramStart start(QApplication::arguments());
    MainScreenHost mainScreen(realClock(), start.context(), start.options(),
                              [] { QCoreApplication::exit(0); });
    mainScreen.releaseInstanceLock = [&start] { start.releaseInstanceLock(); };
    mainScreen.retakeInstanceLock = [&start] { start.retakeInstanceLock(); };
    const QString busError = mainScreen.prepareDevices();
    if (!busError.isEmpty()) {
        std::fprintf(stderr, "corvexa: %s\n", busError.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Corvexa"), busError);
        return 2;
    }
    if (!start.begin(mainScreen, [] { QCoreApplication::exit(0); }))
        return 1;
    return app.exec();
}
