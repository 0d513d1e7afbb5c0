/*
 * Keeps the set of controller IDs as one comma-joined setting value. Each call rereads the setting
 * and splits it, so the stored text is the only state: remember appends an ID not yet present, and
 * forget writes back only the IDs not released.
 */
#include "relay/relay_memory.h"

#include "config/setting_keys.h"

namespace {

QStringList split(const QString& text)
{
    // SkipEmptyParts makes an empty or unset value give an empty list, and drops empty items
    // between doubled commas.
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace

void rememberRelayController(const AppContext& ctx, const QString& id)
{
    QStringList ids = split(readSetting(ctx, keys::RelayControllersSent));
    if (ids.contains(id))
        return;
    ids << id;
    writeSetting(ctx, keys::RelayControllersSent, ids.join(u','));
}

QStringList rememberedRelayControllers(const AppContext& ctx)
{
    return split(readSetting(ctx, keys::RelayControllersSent));
}

void forgetRelayControllers(const AppContext& ctx, const QStringList& released)
{
    const QStringList before = split(readSetting(ctx, keys::RelayControllersSent));
    QStringList kept;
    for (const QString& id : before) {
        if (!released.contains(id))
            kept << id;
    }
    // Writes only when some ID was dropped.
    if (kept != before)
        writeSetting(ctx, keys::RelayControllersSent, kept.join(u','));
}
