/*
 * Small start and exit tasks that share the settings file: the version and its two display texts,
 * the ProgramFolder record, the store repair at start and the relay check before exit.
 */
#include "shell/startup_tasks.h"

#include "config/setting_keys.h"
#include "storage/database.h"
#include "storage/store_startup.h"

ProgramVersion programVersion()
{
    return ProgramVersion{CORVEXA_VERSION_MAJOR, CORVEXA_VERSION_MINOR, CORVEXA_VERSION_PATCH};
}

QString splashVersionText(const ProgramVersion& v)
{
    // Example: version {2, 1, 7} gives "版本：2.1.7" here and "ver.2.1.7" in the status bar.
    return QStringLiteral("版本：%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString statusBarVersionText(const ProgramVersion& v)
{
    return QStringLiteral("ver.%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

void recordProgramFolder(const AppContext& ctx)
{
    writeSetting(ctx, keys::ProgramFolderPath, ctx.programFolder());
}

QStringList repairAndCreateStores(const AppContext& ctx)
{
    return prepareStoresAtStart(ctx).messages;
}

bool relayControlBlocksExit(const AppContext& ctx)
{
    // Any value other than exactly "0", an empty one included, blocks the exit.
    return readSetting(ctx, keys::RelayControlUsed) != QLatin1String("0");
}
