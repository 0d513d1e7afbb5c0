#pragma once

#include "common/app_context.h"
#include "shell/program_command.h"

#include <QString>

// Starting the program with the desktop session. Checked, two files are
// written: the start-up script "自动测温.sh" in the ProgramFolder (it starts the
// program with autorun in its ProgramFolder) and the desktop's autostart entry
// "Pellumo.desktop", which runs that script. Unchecked, the entry is removed;
// the script stays. The flag autorun/used follows only what was done.
class AutoStart {
public:
    // `configFolder`: the user's configuration folder (empty = the desktop's,
    // XDG_CONFIG_HOME or ~/.config).
    AutoStart(const AppContext& ctx, ProgramCommand command, QString configFolder = QString());

    static QString entryName() { return QStringLiteral("Pellumo.desktop"); }
    static QString scriptName() { return QString::fromUtf8("自动测温.sh"); }
    QString entryPath() const;
    QString scriptPath() const;

    // The flag as the menu shows it ("True").
    bool enabled() const;

    // Inverts the flag and writes or removes the files. On failure nothing
    // changes (the flag stays, no half-written file) and the text says why;
    // an empty text means done.
    QString toggle();

    // The two file texts (for the tests and the README).
    QString scriptText() const;
    QString entryText() const;

private:
    QString enable();
    QString disable();

    const AppContext& ctx_;
    ProgramCommand command_;
    QString configFolder_;
};

// One argument of a desktop entry's Exec line, quoted where needed.
QString desktopExecArgument(const QString& argument);
// One argument of a POSIX shell command, single-quoted.
QString shellQuoted(const QString& argument);
