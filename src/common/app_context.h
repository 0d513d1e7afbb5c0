#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files: the ProgramFolder.
//
// It is the executable's folder unless the environment variable CORVEXA_HOME or
// the command-line option `--home DIR` names another (the option wins). For a
// program installed by its package (the executable in the installed bin folder)
// it is the user's data folder, ~/.local/share/corvexa/, instead. Every
// settings, database, log, script and help file is the ProgramFolder followed by
// its bare name; no other code builds file paths from anywhere else.
class AppContext {
public:
    explicit AppContext(QString programFolder);

    // Resolves the ProgramFolder from the command line, the environment and the
    // executable's folder, in that order. `arguments` is the full argument list
    // (argv[0] first); `--home DIR` and `--home=DIR` are understood.
    static AppContext fromCommandLine(const QStringList& arguments);

    // The bin folder the package installs the executable into (empty when the
    // build has none), whether `folder` is it, and the installed program's
    // default ProgramFolder ($XDG_DATA_HOME/corvexa, ~/.local/share/corvexa).
    static QString installedBinFolder();
    // Where the package puts the program's shipped documents (/usr/share/corvexa).
    static QString installedDataFolder();
    static bool isInstalledFolder(const QString& folder);
    static QString installedProgramFolder();

    // The folder, always ending with '/'.
    const QString& programFolder() const { return folder_; }
    // ProgramFolder + bare name (the name may contain '/' for sub-folders).
    QString filePath(const QString& bareName) const { return folder_ + bareName; }

    // Well-known files of the ProgramFolder.
    QString appSettingsFile() const { return filePath(QStringLiteral("AppSetting.ini")); }
    QString extraSettingsFile() const { return filePath(QStringLiteral("add_setting.ini")); }
    QString settingsStoreFile() const { return filePath(QStringLiteral("setting2K.mdb")); }
    QString measurementStoreFile() const { return filePath(QString::fromUtf8("砼温记录2K.mdb")); }
    QString trafficLogFile() const { return filePath(QStringLiteral("log/HID_.log")); }

private:
    QString folder_;
};
