/*
 * Records one decoded reading for a station slot. It shows the values in the slot's pop-up,
 * refreshes the slot's alarm tag from the two alarm settings, and, when asked to store, hands the
 * stored forms to the ReadingSaver and the host. A setting then decides whether the record is also
 * published. settingByte checks every numeric setting read here.
 */
#include "acquisition/reading_recorder.h"

#include "acquisition/reading_record.h"
#include "common/text_number.h"
#include "config/setting_keys.h"
#include "acquisition/reading_saver.h"

#include <cmath>

std::optional<int> settingByte(const QString& text)
{
    // Examples: "12.5" gives 12, "300" and "-1" give nothing; a NaN fails both comparisons and
    // also gives nothing.
    const double v = std::nearbyint(leadingNumber(text));
    if (!(v >= 0.0 && v <= 255.0))
        return std::nullopt;
    return static_cast<int>(v);
}

void ReadingRecorder::RecordReading(const Reading& reading, const QString& collectorId,
                                    const QString& stationNumber, int slot, int storeFlag)
{
    QStringList lines;
    for (const QString& value : reading)
        lines << value;
    ctx_.model.setPopup(slot, lines.join(QStringLiteral("\r\n")), true, MainScreenModel::blue());
    ctx_.link.processEvents();

    updateAlarm(reading, slot);

    // Only -1 stores and publishes; any other flag leaves the reading on screen only.
    if (storeFlag == -1)
        store(storedForms(reading), collectorId, stationNumber);
}

void ReadingRecorder::updateAlarm(const Reading& reading, int slot)
{
    // A setting that is not a byte leaves the alarm text as it was.
    const std::optional<int> enabled = settingByte(readSetting(ctx_.app, keys::AlarmEnabled));
    if (!enabled)
        return;
    // A byte other than 1, such as 0 or 2, turns the alarm off and clears any earlier tag.
    if (*enabled != 1) {
        ctx_.model.setPopupTag(slot, QString());
        return;
    }
    const std::optional<int> threshold = settingByte(readSetting(ctx_.app, keys::AlarmThreshold));
    if (!threshold)
        return;
    ctx_.model.setPopupTag(slot, temperatureAlarmText(reading, *threshold));
}

void ReadingRecorder::store(const Reading& stored, const QString& collectorId,
                            const QString& stationNumber)
{
    const QDateTime now = ctx_.clock.now();
    const MeasurementRow row = measurementRowAt(now, collectorId, stationNumber, stored);
    // A reading the store refuses is kept and written later (see ReadingSaver);
    // the thermal rules see it now either way.
    ctx_.saver.save(row, now);
    ctx_.host.readingStored(row);

    // A setting whose leading number is 0 turns publishing off; the web label is rewritten on
    // every stored reading either way.
    if (leadingNumber(readSetting(ctx_.app, keys::Send2WebYN)) == 0) {
        ctx_.model.setWebLabelText(QString::fromUtf8("未启用数据上网功能"));
        return;
    }
    ctx_.model.setWebLabelText(QString::fromUtf8("数据上网功能启用中"));
    ctx_.host.PublishReading(publishedRecord(now, collectorId, stationNumber, stored));
}
