/*
 * Reads back records a collector kept in its own memory and stores the ones the measurement store
 * lacks. run walks the ticked addresses and calls FetchBackupRecord for each one. That call sends
 * the read command, waits until the reply stops growing, recognises it, and builds a row with
 * backupRecordRow. The row is inserted unless a row with the same MyId is held for that station
 * and day. checkAlarms then applies the live temperature-difference alarm to each newly stored
 * row. lastRow_ carries the stored row from FetchBackupRecord back to run.
 */
#include "backup/backup_retrieval.h"

#include "acquisition/reading_decoder.h"
#include "acquisition/reading_record.h"
#include "acquisition/reading_recorder.h"
#include "backup/backup_texts.h"
#include "common/text_number.h"
#include "config/setting_keys.h"
#include "device/replies.h"
#include "storage/measurement_store.h"

namespace T = backup_texts;

namespace {

constexpr int kWantedValues = 25;
constexpr int kLayoutOffset55 = 55;

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The sensor texts of a record, decoded as the live decoder decodes a reply
// of the offset-55 layout with the same bytes.
Reading backupValues(const std::vector<int>& a, std::size_t mark)
{
    // Only bytes 5..21 are set; the rest stay zero, as the decoder sees them. Sensor 1 takes
    // a[mark+6] into b[5] and a[mark+14] into b[13].
    ReplyValues b{};
    for (int s = 1; s <= 8; ++s) {
        b[static_cast<std::size_t>(4 + s)] = static_cast<std::uint8_t>(a[mark + 5 + s]);
        b[static_cast<std::size_t>(12 + s)] = static_cast<std::uint8_t>(a[mark + 13 + s]);
    }
    b[21] = kLayoutOffset55;
    return decodeReading(b);
}

int receivedCount(const QString& text)
{
    // Arrival is measured by counting commas, not by parsing the values.
    return static_cast<int>(text.count(QLatin1Char(',')));
}

} // namespace

std::optional<MeasurementRow> backupRecordRow(const std::vector<int>& a,
                                              const QString& stationNumber)
{
    // The record starts at the first mark among the first 24 values.
    std::size_t mark = 0;
    // mark < 2 is rejected below because a[0] and a[1] form the collector ID.
    while (mark < a.size() && mark < 24 && a[mark] != BackupReply::RecordMark)
        ++mark;
    // The record needs indices mark+1 through mark+21, which hold the date, the time and the
    // sixteen sensor bytes read by backupValues.
    if (mark < 2 || a.size() < mark + 22)
        return std::nullopt;
    for (std::size_t i = mark + 1; i < mark + 22; ++i) {
        if (a[i] < 0 || a[i] > 255)
            return std::nullopt;
    }
    const int year = a[mark + 1], month = a[mark + 2], day = a[mark + 3];
    const int hour = a[mark + 4], minute = a[mark + 5];
    // A date the calendar does not have (31 June) is as impossible as month 13.
    const QDate date(2000 + year, month, day);
    // The day is checked by QDate on 2000 + year, so day 30 of month 2 is refused just like month
    // 13.
    if (year > 99 || !date.isValid() || hour > 23 || minute > 59)
        return std::nullopt;
    // The record holds no seconds, so the MyId always ends in "00"; the date and time fields are
    // cut from the MyId.
    const QString myId = QStringLiteral("20") + twoDigits(year) + twoDigits(month) +
                         twoDigits(day) + twoDigits(hour) + twoDigits(minute) +
                         QStringLiteral("00");
    MeasurementRow row;
    row.myId = myId;
    row.date = myId.mid(0, 4) + QLatin1Char('-') + myId.mid(4, 2) + QLatin1Char('-') +
               myId.mid(6, 2);
    row.time = myId.mid(8, 2) + QLatin1Char(':') + myId.mid(10, 2) + QLatin1Char(':') +
               myId.mid(12, 2);
    // a[0] = 0 and a[1] = 12 give "0012" followed by the backup mark, which keeps it apart from
    // live rows.
    row.collectorId = twoDigits(a[0]) + twoDigits(a[1]) + T::backupIdMark();
    row.stationNumber = stationNumber;
    row.t = backupValues(a, mark);
    return row;
}

BackupFetch BackupRetrieval::FetchBackupRecord(HardwareId id, int addressHigh, int addressLow,
                                               const QString& stationNumber, const QDate& day)
{
    UsbLink& link = ctx_.link;
    ctx_.status(T::uploading());
    ctx_.model.setDebugText(T::uploading());
    // The link is reconnected before each record is read.
    link.ReconnectLink();
    link.WaitSeconds(1);

    link.setMyIndt_Str(QString());
    // The address is rejoined from the split made in run: 700 is split into 2 and 188, and 2 × 256
    // + 188 gives 700 again.
    link.UsbSend(commandText(frames::readBackupRecord(id, addressHigh * 256 + addressLow)));
    link.WaitSeconds(1);
    // The loop stops once 25 commas have arrived, or after a second in which no new comma arrived.
    for (;;) {
        const int seen = receivedCount(link.myIndt_Str());
        if (seen >= kWantedValues)
            break;
        link.WaitSeconds(1);
        if (receivedCount(link.myIndt_Str()) == seen)
            break;
    }

    const BackupReply reply = recogniseBackupReply(link.myIndt_Str(), id);
    if (reply.outcome == BackupReply::Outcome::NoRecord) {
        ctx_.status(T::noRecordStatus());
        return BackupFetch::NoRecord;
    }
    if (reply.outcome != BackupReply::Outcome::Record) {
        ctx_.status(T::tooFewValuesStatus());
        return BackupFetch::CommunicationError;
    }
    ctx_.status(T::storingStatus());
    const std::optional<MeasurementRow> row = backupRecordRow(reply.values, stationNumber);
    if (!row) {
        ctx_.status(T::idleStatus());
        return BackupFetch::Impossible;
    }
    // A record taken on another day counts as no record for the chosen day.
    if (row->date != storedDate(day)) {
        ctx_.status(T::noRecordStatus());
        return BackupFetch::NoRecord;
    }
    MeasurementStore store(ctx_.app);
    const int station = leadingInt(stationNumber);
    // Duplicates are found by MyId among the station's rows of that day only.
    for (const MeasurementRow& held : store.stationRowsOn(station, day)) {
        if (held.myId == row->myId) {
            ctx_.status(T::idleStatus());
            return BackupFetch::AlreadyStored;
        }
    }
    if (!store.insert(*row)) {
        ctx_.status(store.lastError());
        return BackupFetch::StoreFailed;
    }
    // lastRow_ is set only on Stored, and run reads it only in that case.
    lastRow_ = *row;
    ctx_.status(T::idleStatus());
    return BackupFetch::Stored;
}

BackupRunResult BackupRetrieval::run(const QString& stationText, const QString& collectorId,
                                     const QDate& day, const std::vector<int>& tickedAddresses,
                                     const std::function<void(const QString&)>& showProgress)
{
    auto show = [&](const QString& text) {
        if (showProgress)
            showProgress(text);
    };
    BackupRunResult result;
    TickPause pause(tick_);
    const QString stationNumber = QString::number(leadingInt(stationText));
    const QString idText = collectorId.trimmed();
    // The ID text is split into its first two and last two characters, so "0012" gives 0 and 12.
    const HardwareId id{leadingInt(idText.left(2)), leadingInt(idText.right(2))};

    show(T::communicating());
    result.ticked = static_cast<int>(tickedAddresses.size());
    int n = 0;
    // The ticked addresses are fetched in reverse list order.
    for (auto it = tickedAddresses.rbegin(); it != tickedAddresses.rend(); ++it) {
        ++n;
        show(T::runningItem(result.ticked, n));
        switch (FetchBackupRecord(id, *it / 256, *it % 256, stationNumber, day)) {
        case BackupFetch::Stored:
            result.storedRows.push_back(lastRow_);
            break;
        case BackupFetch::AlreadyStored:
            ++result.alreadyStored;
            break;
        // Impossible counts neither as stored nor as failed, so it still counts toward ticked −
        // failed: 5 ticked with 1 no-record and 1 impossible gives 4 valid items.
        case BackupFetch::Impossible:
            break;
        case BackupFetch::NoRecord:
            ++result.noRecord;
            ++result.failed;
            break;
        case BackupFetch::CommunicationError:
            ++result.communicationErrors;
            ++result.failed;
            break;
        case BackupFetch::StoreFailed:
            ++result.failed;
            break;
        }
    }

    result.label2 = T::finished() + (result.failed > 0
                                         ? T::validItems(result.ticked, result.ticked - result.failed)
                                         : T::allChecked());
    QStringList details;
    if (result.failed > 0)
        details << T::failureDetail(result.noRecord, result.communicationErrors);
    if (result.alreadyStored > 0)
        details << T::alreadyStoredDetail(result.alreadyStored);
    checkAlarms(result, stationNumber);
    if (!result.alarms.isEmpty())
        details << T::alarmsDetail() + QStringLiteral("\r\n") +
                       result.alarms.join(QStringLiteral("\r\n"));
    result.label3 = details.join(QStringLiteral("\r\n"));
    result.label3Visible = !details.isEmpty();
    show(result.label2);
    return result;
}

// The temperature-difference alarm, as a live reading would have raised it,
// for every reading read back: an alarm the PC missed while it was off is
// listed in the TrafficLog and in the detail text.
void BackupRetrieval::checkAlarms(BackupRunResult& result, const QString& stationNumber)
{
    const std::optional<int> enabled = settingByte(readSetting(ctx_.app, keys::AlarmEnabled));
    const std::optional<int> threshold = settingByte(readSetting(ctx_.app, keys::AlarmThreshold));
    // Alarms are checked only when the enabled setting is exactly 1 and the threshold fits in a
    // byte.
    if (!enabled || *enabled != 1 || !threshold)
        return;
    for (const MeasurementRow& row : result.storedRows) {
        QString text = temperatureAlarmText(row.t, *threshold);
        if (text.isEmpty())
            continue;
        // CR LF is removed so that each alarm becomes one line of the joined detail text and the
        // log.
        text.remove(QStringLiteral("\r\n"));
        const QString line = row.date + QLatin1Char(' ') + row.time + QLatin1Char(' ') + text;
        result.alarms << line;
        ctx_.log({ctx_.logTime(), T::stationLogItem(stationNumber), T::alarmLogItem(), line});
    }
}
