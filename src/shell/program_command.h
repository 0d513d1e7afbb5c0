#pragma once

#include "common/app_context.h"
#include "shell/start_options.h"

#include <QString>
#include <QStringList>

// The program file of this installation: the one place that says which
// executable starts the program again (auto-start, soft restart).
QString programExecutable();

// A command that starts the program unattended: the executable with the
// argument autorun, the same ProgramFolder and the same device choice.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;

    friend bool operator==(const ProgramCommand&, const ProgramCommand&) = default;
};
ProgramCommand unattendedStartCommand(const QString& executable, const AppContext& ctx,
                                      const StartOptions& options);
