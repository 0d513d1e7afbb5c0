/*
 * Writes traffic-log lines through the shared log writer and formats the clock's current time the
 * way those lines stamp it.
 */
#include "acquisition/acquisition_context.h"

#include "common/traffic_log.h"

void AcquisitionContext::log(const QStringList& items) const
{
    WriteTrafficLog(app, items);
}

QString AcquisitionContext::logTime() const
{
    return clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
