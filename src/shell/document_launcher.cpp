#include "shell/document_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool openProgramDocument(const AppContext& ctx, const QString& bareName)
{
    const QFileInfo file(ctx.filePath(bareName));
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
