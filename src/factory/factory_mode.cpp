/*
 * Turns the factory window's field texts into collector IDs, rate bytes and adapter ID bytes, and
 * runs each bench operation as one exchange through UsbLink::Usb_SendReceiveDt. Each operation
 * first writes a contacting text into its result field and then the outcome. For the two answered
 * broadcasts the outcome is the reply check of CollectorAnswered, for the rate it is a fixed hint,
 * and for the adapter ID it is the main screen's status after its adapter check. Input that yields
 * no frame gives a message and sends nothing.
 */
#include "factory/factory_mode.h"

#include "common/clock.h"
#include "common/text_number.h"
#include "device/command_set.h"
#include "device/replies.h"
#include "device/usb_link.h"
#include "factory/factory_texts.h"

#include <algorithm>
#include <cmath>

namespace {

// A full collector reply holds this many values; fewer means it may still come.
constexpr int kFullReplyValues = 14;
// The value that marks a collector's reply.
constexpr int kReplyMark = 248;
// Reply bytes awaited after the two collector broadcasts that are answered.
constexpr int kBroadcastReplyBytes = 16;
// Adapter IDs made only of digits are padded on the left with zeros to this length.
constexpr int kAdapterIdDigits = 8;

bool allDigits(QStringView text)
{
    // Empty text counts as not all digits, so it is never padded.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<int> factoryCollectorId(const QString& idText)
{
    const double v = leadingNumber(idText);
    // The range is tested before rounding: 0.6 is rejected, 9999.4 is accepted as 9999, and 9999.5
    // is rejected.
    if (v < 1 || v > 9999)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(v)); // the default rounding: halves to even
}

std::optional<std::uint8_t> factoryRateByte(const QString& rateText)
{
    const double baud = leadingNumber(rateText);
    // Example: "2400" gives 24 and "19200" gives 192; "38400" gives 384 and "50" gives 0, so both
    // are rejected.
    const double r = std::floor(baud / 100);
    if (r < 1 || r > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(r);
}

std::array<std::uint8_t, 4> factoryAdapterIdBytes(const QString& idText)
{
    QString id = idText.trimmed();
    // Example: "1234" becomes "00001234", giving the bytes 0, 0, 12, 34; a text longer than eight
    // characters keeps only its first eight.
    if (allDigits(id) && id.size() < kAdapterIdDigits)
        id = id.rightJustified(kAdapterIdDigits, u'0');
    std::array<std::uint8_t, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        const QStringView pair = QStringView(id).mid(2 * i, 2);
        // A pair reads by its leading number ("5a" is 5); one that reads as
        // no number of 0..99 ("ab", "-5") counts as 0.
        const double v = leadingNumber(pair);
        bytes[std::size_t(i)] = v >= 0 && v < 100 ? std::uint8_t(v) : 0;
    }
    return bytes;
}

FactoryMode::FactoryMode(UsbLink& link, Outputs outputs) : link_(link), out_(std::move(outputs)) {}

QString FactoryMode::CollectorAnswered()
{
    std::vector<int> values = receivedValues(link_.myIndt_Str());
    // A short reply may still be arriving, so it is read once more after a second. Only an empty
    // one counts as silence; a short non-empty one still goes to the mark check.
    if (int(values.size()) < kFullReplyValues) {
        // A plain sleep: nothing more is taken in meanwhile.
        link_.clock().sleepMs(1000);
        values = receivedValues(link_.myIndt_Str());
        if (values.empty())
            return factory_texts::collectorSilent();
    }
    // A value of 248 anywhere in the received text counts as an answer.
    const bool marked = std::find(values.begin(), values.end(), kReplyMark) != values.end();
    return marked ? factory_texts::collectorAnswered() : factory_texts::collectorNoAnswer();
}

void FactoryMode::testCollector()
{
    out_.setResult(BroadcastResult, factory_texts::contactingCollector());
    const Frame frame = frames::testCollector();
    link_.Usb_SendReceiveDt(int(frame.size()), frame, kBroadcastReplyBytes);
    out_.setResult(BroadcastResult, CollectorAnswered());
}

void FactoryMode::setCollectorId(const QString& idText)
{
    const std::optional<int> id = factoryCollectorId(idText);
    const std::optional<Frame> frame = id ? frames::setCollectorId(*id) : std::nullopt;
    if (!frame) {
        out_.message(factory_texts::collectorIdRange());
        return;
    }
    out_.setResult(CollectorIdResult, factory_texts::contactingCollector());
    link_.Usb_SendReceiveDt(int(frame->size()), *frame, kBroadcastReplyBytes);
    out_.setResult(CollectorIdResult, CollectorAnswered());
}

void FactoryMode::setCollectorRate(const QString& rateText)
{
    const std::optional<std::uint8_t> r = factoryRateByte(rateText);
    // The rate goes back as a multiple of 100: "2450" gives 24 and thus 2400.
    const std::optional<Frame> frame = r ? frames::setCollectorRate(*r * 100) : std::nullopt;
    if (!frame) {
        out_.message(factory_texts::rateRange());
        return;
    }
    out_.setResult(RateResult, factory_texts::contactingCollector());
    // With zero reply bytes there is no wait, so the result is a text built from the rate byte
    // rather than a reply check.
    link_.Usb_SendReceiveDt(int(frame->size()), *frame, 0);
    out_.setResult(RateResult, factory_texts::displayShouldRead(*r));
}

void FactoryMode::writeAdapterId(const QString& idText)
{
    const std::array<std::uint8_t, 4> id = factoryAdapterIdBytes(idText);
    QString digits;
    for (std::uint8_t b : id)
        digits += QStringLiteral("%1").arg(int(b), 2, 10, QLatin1Char('0'));
    const std::optional<Frame> frame = frames::writeAdapterId(digits);
    out_.setResult(AdapterResult, factory_texts::contactingAdapter());
    // When no frame results, nothing is sent, but the wait and the adapter check still run.
    if (frame)
        link_.Usb_SendReceiveDt(int(frame->size()), *frame, 0);
    link_.WaitSeconds(2);
    if (out_.adapterCheck)
        out_.adapterCheck();
    // Without a status reader, the field is set to empty text.
    out_.setResult(AdapterResult, out_.statusText ? out_.statusText() : QString());
}
