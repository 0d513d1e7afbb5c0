/*
 * Turns the stored settings into the labels and flags the main screen shows when it opens.
 * readMainScreenSettings reads the keys one after another in a fixed order, and the first read of
 * a key may write its default, so the statement order matters. The map picture choice is decided
 * separately from map_use and map_file.
 */
#include "ui/main/model/main_screen_settings.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "ui/main/model/main_screen_texts.h"

#include <QDir>
#include <QFileInfo>

QString alarmLabelText(const AppContext& ctx)
{
    const QString threshold = readSetting(ctx, keys::AlarmThreshold);
    // The threshold is read before the flag, even when the alarm turns out to be off. Any leading
    // number other than 0 counts as on.
    const bool on = leadingNumber(readSetting(ctx, keys::AlarmEnabled)) != 0;
    if (!on)
        return main_texts::alarmOff();
    return QStringLiteral("温差报警值:") + threshold + QStringLiteral("℃");
}

MapPictureChoice mapPictureChoice(const AppContext& ctx)
{
    MapPictureChoice choice;
    // Only exactly 1 selects a picture; for example "2" or an empty value leaves Kind::None.
    if (leadingNumber(readSetting(ctx, keys::MapUse)) != 1)
        return choice;
    QString file = readSetting(ctx, keys::MapFile);
    // A relative name is taken from the ProgramFolder, the program's current folder.
    if (!file.isEmpty() && QFileInfo(file).isRelative())
        file = ctx.filePath(file);
    // An empty name, or one that is not an existing file, falls back to the built-in picture.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        choice.kind = MapPictureChoice::Kind::File;
        choice.path = file;
    } else {
        choice.kind = MapPictureChoice::Kind::BuiltIn;
    }
    return choice;
}

MainScreenSettings readMainScreenSettings(const AppContext& ctx)
{
    MainScreenSettings s;
    s.webChecked = leadingNumber(readSetting(ctx, keys::Send2WebYN)) != 0;
    s.webLabel = s.webChecked ? main_texts::webOn() : main_texts::webOff();
    // Anything but the exact text "0" counts as on, including an empty value.
    s.relayOn = readSetting(ctx, keys::RelayControlUsed) != QLatin1String("0");
    s.relayLabel = s.relayOn ? main_texts::relayOn() : main_texts::relayOff();
    s.alarmLabel = alarmLabelText(ctx);
    // Only "True", in any letter case, checks the autorun entry.
    s.autorunChecked =
        readSetting(ctx, keys::AutorunUsed).compare(QLatin1String("True"), Qt::CaseInsensitive) ==
        0;
    s.intervalCaption = readSetting(ctx, keys::TimeDistMain);
    s.map = mapPictureChoice(ctx);
    return s;
}
