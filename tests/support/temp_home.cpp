/*
 * Helpers around a temporary folder that serves one test as its ProgramFolder.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// dir_ is declared before context_, so the folder exists when context_ is built from its path.
TempHome::TempHome() : context_(dir_.path())
{
}

void TempHome::writeFile(const QString& bareName, const QByteArray& bytes) const
{
    const QString p = path(bareName);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempHome::readFile(const QString& bareName) const
{
    QFile f(path(bareName));
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
