// restart_probe PROGRAM [the program's own arguments]: starts up as the
// program does, and as soon as the main screen is up asks for the soft
// restart, with PROGRAM as the executable to start. Ends with 0 when the new
// instance was started, 3 when not, 1 (with the message on stderr) when
// another instance already runs on the ProgramFolder.
// restart_probe --check [arguments]: only the single-instance check of the
// start-up; 1 as above, 4 when no other instance runs.
#include "common/clock.h"
#include "shell/program_start_window.h"
#include "ui/main/main_launcher_window.h"
#include "ui/main/main_window.h"
#include "ui/main/shell_services_window.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const QString program = arguments.takeAt(1);

    ProgramStart start(arguments);
    start.showMessage = [](const QString& text, const QString&) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    MainScreenHost host(realClock(), start.context(), start.options(),
                        [] { QCoreApplication::exit(0); });
    host.releaseInstanceLock = [&start] { start.releaseInstanceLock(); };
    host.retakeInstanceLock = [&start] { start.retakeInstanceLock(); };
    if (!host.prepareDevices().isEmpty())
        return 2;
    if (!start.begin(host, [] { QCoreApplication::exit(0); }))
        return 1;
    if (program == QLatin1String("--check"))
        return 4;

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        FrmMain* main = host.mainWindow();
        if (!main || !main->isVisible())
            return;
        poll.stop();
        main->shellServices()->executable = [program] { return program; };
        main->shellServices()->startOptions = start.options();
        if (!main->shellServices()->ResetSoft())
            QCoreApplication::exit(3);
    });
    poll.start(50);
    return app.exec();
}
