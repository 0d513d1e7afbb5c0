/*
 * Hands an existing file to the desktop's default program through a local file URL built from its
 * absolute path.
 */
#include "reports/sheet_show.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool openWithDesktop(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
