/*
 * Finds a named document in up to three folders and opens the first one that exists with the
 * desktop's URL handler. findProgramDocument takes the executable's folder as a parameter, and
 * openProgramDocument passes it the folder of programExecutable.
 */
#include "shell/document_launcher.h"

#include "shell/program_command.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QString findProgramDocument(const AppContext& ctx, const QString& bareName,
                            const QString& programDirectory)
{
    // The ProgramFolder's own copy first, then the one beside the executable (a
    // build tree), then the installed package's.
    for (const QString& path :
         {ctx.filePath(bareName), programDirectory + QLatin1Char('/') + bareName,
          AppContext::installedDataFolder() + QLatin1Char('/') + bareName}) {
        // isFile is false for folders and missing paths, so a directory with the document's name
        // is skipped and the search goes on.
        const QFileInfo file(path);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

bool openProgramDocument(const AppContext& ctx, const QString& bareName)
{
    const QString path =
        findProgramDocument(ctx, bareName, QFileInfo(programExecutable()).absolutePath());
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
