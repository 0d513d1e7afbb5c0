/*
 * Reads one station over the USB link. It builds a read or relay frame, waits, and recognises the
 * collector's reply. For a pop-up slot, the raw values then become a reading and go to the
 * ReadingRecorder. normalise decodes, corrects, substitutes and applies the sensor flags, in that
 * order.
 */
#include "acquisition/station_reader.h"

#include "config/setting_keys.h"
#include "device/replies.h"

namespace {

constexpr int kAwaitedBytes = 24;
constexpr int kSettleSeconds = 2;

} // namespace

bool StationReader::ReadStation(const StationRequest& request)
{
    const Frame frame = request.command == 0 ? frames::readCollector(request.id)
                                             : frames::setRelays(request.id, request.command);
    // The received text is cleared so that only this exchange's bytes are recognised.
    ctx_.link.setMyIndt_Str(QString());
    ctx_.link.Usb_SendReceiveDt(static_cast<int>(frame.size()), frame, kAwaitedBytes);
    ctx_.link.WaitSeconds(kSettleSeconds);

    const CollectorReply reply = recogniseCollectorReply(ctx_.link.myIndt_Str(), request.id);
    if (reply.outcome == CollectorReply::Outcome::NotFound)
        return false;
    // Every found reply is shown here, even one that then proves too short.
    ctx_.status(QStringLiteral("find:") + reply.replyText);
    if (reply.outcome == CollectorReply::Outcome::TooShort)
        return false;
    ctx_.model.setDebugText(replyDiagnosticText(reply.values));
    if (reply.outcome != CollectorReply::Outcome::Valid)
        return false;
    // A relay command (slot -1) stops after the address check, without decoding or recording
    // anything.
    if (request.slot < 0)
        return true;

    const QString collectorId = replyCollectorId(reply.values);
    const Reading reading = normalise(reply.values, collectorId, request.sensorFlags);
    recorder_.RecordReading(reading, collectorId, request.stationNumber, request.slot,
                            request.storeFlag);
    return true;
}

Reading StationReader::normalise(const ReplyValues& values, const QString& collectorId,
                                 const QString& sensorFlags)
{
    Reading reading = decodeReading(values);
    applyCorrections(reading, readSetting(ctx_.app, keys::adjust(collectorId)));
    const SubstitutionSettings substitution{
        readSetting(ctx_.app, keys::yingSheTo(collectorId)),
        readSetting(ctx_.app, keys::yingSheVal(collectorId)),
        readSetting(ctx_.app, keys::yingSheIsUsed(collectorId))};
    applySubstitutions(reading, substitution, ctx_.offsets);
    applySensorFlags(reading, sensorFlags);
    return reading;
}
