/*
 * Reads and changes the automatic backup interval kept in the AutoBakT setting.
 */
#include "acquisition/auto_backup_interval.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "storage/maintenance_texts.h"

namespace {

constexpr int kDefaultHours = 12;

} // namespace

int autoBackupHours(const AppContext& app)
{
    const int hours = leadingInt(readSetting(app, keys::AutoBakT));
    // A value of 0 falls back to 12 hours.
    return hours == 0 ? kDefaultHours : hours;
}

void SetAutoBackupInterval(
    const AppContext& app, const std::function<bool(const QString&)>& askYesNo,
    const std::function<std::optional<QString>(const QString&, const QString&, const QString&)>&
        askText)
{
    namespace T = maintenance_texts;
    const int hours = autoBackupHours(app);
    if (!askYesNo(T::autoBackupQuestion(app.programFolder(), hours)))
        return;
    const std::optional<QString> entered =
        askText(T::autoBackupPrompt(), T::settingsTitle(), QString::number(hours));
    if (entered)
        writeSetting(app, keys::AutoBakT, *entered);
}
