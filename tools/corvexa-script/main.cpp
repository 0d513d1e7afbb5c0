// corvexa-script: checks and dry-runs relay scripts before relay control is enabled.
#include "relay/custom_dry_run.h"

#include "common/clock.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream diag(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    return runScriptTool(args, out, diag, realClock());
}
