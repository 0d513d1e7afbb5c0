/*
 * Appends one UTF-8 line of items to the traffic log, after creating its folder. A file that
 * cannot be opened is skipped.
 */
#include "common/traffic_log.h"

#include <QDir>
#include <QFile>

void WriteTrafficLog(const AppContext& context, const QStringList& items)
{
    QDir().mkpath(context.filePath(QStringLiteral("log")));
    QFile file(context.trafficLogFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(items.join(QChar(0xFF0C)).toUtf8());
    file.write("\r\n");
}
