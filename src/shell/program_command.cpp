/*
 * Returns the path of the running executable and builds the command that starts the program again
 * unattended, on the same ProgramFolder.
 */
#include "shell/program_command.h"

#include <QCoreApplication>

QString programExecutable()
{
    return QCoreApplication::applicationFilePath();
}

ProgramCommand unattendedStartCommand(const QString& executable, const AppContext& ctx,
                                      const StartOptions& options)
{
    ProgramCommand command;
    command.program = executable;
    command.workingFolder = ctx.programFolder();
    command.arguments << QStringLiteral("autorun") << QStringLiteral("--home")
                      << ctx.programFolder();
    if (options.simulator) {
        // A simulator with no file adds the bare flag. With a file, the name is joined after '=',
        // as in --simulator=run.dat.
        command.arguments << (options.simulatorFile.isEmpty()
                                  ? QStringLiteral("--simulator")
                                  : QStringLiteral("--simulator=") + options.simulatorFile);
    }
    return command;
}
