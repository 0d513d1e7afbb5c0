/*
 * Turns command texts and raw byte lists into 64-byte HID reports written through the Transport,
 * and turns received reports into the decimal text myIndt_Str and the byte count that
 * Usb_SendReceiveDt waits on. StartLink connects the transport with handlers that call onPlugged,
 * onUnplugged and onReport. These handlers run only while a wait or the idle loop processes
 * events, so sends and the clearing of the received text happen outside them. A generation counter
 * and one queued absence check report a line that left while the link was stopped. Every state
 * change and every text goes to the registered observers.
 */
#include "device/usb_link.h"

#include "common/text_number.h"
#include "device/command_set.h"

#include <algorithm>
#include <cmath>

namespace {

// The adapter's keep-alive question: payload bytes 1..8 are exactly 1..8.
bool isPingReport(const HidPayload& payload)
{
    // Payload index 0 is report byte 1, so index i is compared with the value i + 1.
    for (int i = 0; i < 8; ++i) {
        if (payload[static_cast<std::size_t>(i)] != i + 1)
            return false;
    }
    return true;
}

// Appends the 64 bytes as unpadded decimal numbers, each followed by a comma.
void appendPayloadText(QString& text, const HidPayload& payload)
{
    // Each byte needs at most three digits and a comma, so 64 × 4 characters always suffice; for
    // example the bytes 5, 42 and 200 become "5,42,200,".
    std::array<char16_t, 64 * 4> buffer;
    std::size_t n = 0;
    for (std::uint8_t b : payload) {
        if (b >= 100)
            buffer[n++] = static_cast<char16_t>(u'0' + b / 100);
        if (b >= 10)
            buffer[n++] = static_cast<char16_t>(u'0' + b / 10 % 10);
        buffer[n++] = static_cast<char16_t>(u'0' + b % 10);
        buffer[n++] = u',';
    }
    text.append(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(n));
}

// A CommandText field as a byte: its leading number rounded half to even.
std::optional<std::uint8_t> fieldByte(QStringView field)
{
    // nearbyint follows the current rounding mode, which by default rounds to nearest with halves
    // to even: 2.5 gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(leadingNumber(field));
    // Written as a negation so that a NaN value fails the range test as well.
    if (!(value >= 0.0 && value <= 255.0))
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// MaxFields equals the payload size; MaxRawBytes is two reports of eight bytes each.
constexpr int MaxFields = 64;
constexpr int MaxRawBytes = 16;
constexpr int ExchangeWaitSeconds = 6;

} // namespace

QString linkStateText(LinkState state)
{
    switch (state) {
    case LinkState::Connected:
        return QString::fromUtf8("已连接");
    case LinkState::Disconnected:
        return QString::fromUtf8("已断开");
    case LinkState::NotConnected:
        // Breaking out of the switch lets NotConnected, and any value outside the enum, reach the
        // shared default text below.
        break;
    }
    return QString::fromUtf8("未连接");
}

QString usbAccessDeniedText(const QString& node)
{
    return QString::fromUtf8("USB数据通讯器已插上，但当前用户无权打开设备 %1。"
                             "请安装本程序的设备规则 60-corvexa-adapter.rules"
                             "（软件包已自带；从源码运行时见 README 的“设备权限”一节），"
                             "然后拔下数据线再插上。")
        .arg(node);
}

QColor linkStateColour(LinkState state)
{
    return state == LinkState::Connected ? QColor(Qt::blue) : QColor(Qt::red);
}

UsbLink::UsbLink(Clock& clock, Transport& transport, const AppContext& context)
    : clock_(clock), transport_(transport), context_(context)
{
}

UsbLink::~UsbLink()
{
    // The queued check captures this, so it is cancelled before the object goes away.
    cancelAbsenceCheck();
    if (started_)
        transport_.disconnect();
}

void UsbLink::cancelAbsenceCheck()
{
    // The id is cleared even when nothing was queued, so later code can test it against 0.
    if (absenceCheck_)
        clock_.cancel(absenceCheck_);
    absenceCheck_ = 0;
}

void UsbLink::StartLink()
{
    if (started_)
        return;
    started_ = true;
    // The posted check compares this value with generation_, so a StopLink or another StartLink
    // before it runs voids it.
    const std::uint64_t generation = ++generation_;
    Transport::Events events;
    events.plugged = [this] { onPlugged(); };
    events.unplugged = [this] { onUnplugged(); };
    // Device list changes need no action here.
    events.changed = [] {};
    events.report = [this](const HidPayload& payload) { onReport(payload); };
    events.accessDenied = [this](const std::string& node) {
        announce(usbAccessDeniedText(QString::fromStdString(node)));
    };
    transport_.connect(std::move(events));
    // The line went away while the link was down: no unplug event could tell.
    if (state_ == LinkState::Connected && !transport_.devicePresent()) {
        cancelAbsenceCheck();
        // The check is posted rather than called, so the unplug reaches observers inside event
        // processing like every other device event. It reads devicePresent again when it runs, so
        // a line plugged back in meanwhile is not reported as gone.
        absenceCheck_ = clock_.post([this, generation] {
            absenceCheck_ = 0;
            if (started_ && generation == generation_ && state_ == LinkState::Connected &&
                !transport_.devicePresent())
                onUnplugged();
        });
    }
}

void UsbLink::StopLink()
{
    // This is cancelled before the started_ test, so a pending check never outlives a stop, even a
    // repeated one.
    cancelAbsenceCheck();
    if (!started_)
        return;
    started_ = false;
    ++generation_;
    transport_.disconnect();
}

void UsbLink::ReconnectLink()
{
    StopLink();
    StartLink();
}

void UsbLink::Usb_Disconnect()
{
    StopLink();
    // The transport is already disconnected here, so no device event runs during these three
    // seconds.
    WaitSeconds(3);
    for (UsbLinkObserver* o : observers_)
        o->hideTransportWindow();
}

void UsbLink::ensureStarted()
{
    // Touching the transport window loads it, and loading starts the link.
    if (!started_)
        StartLink();
}

bool UsbLink::UsbSend(const QString& commandText)
{
    ensureStarted();
    QString text = commandText;
    // Example: "240,241,242,114,92,1" has six fields, so it is padded to fourteen and fills
    // payload bytes 1..14; an empty text becomes nine fields, all 0.
    text.remove(QStringLiteral("\r\n"));
    QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 8) {
        text += QStringLiteral(",0,0,0,0,0,0,0,0");
        fields = text.split(QLatin1Char(','));
    }
    if (fields.size() > MaxFields)
        return false;
    // Every field is checked before the buffer changes, so a rejected text leaves the output
    // buffer as it was and writes nothing.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(fields.size()));
    for (const QString& field : fields) {
        const std::optional<std::uint8_t> b = fieldByte(field);
        if (!b)
            return false;
        bytes.push_back(*b);
    }
    // Clearing first keeps the bytes of an earlier, longer frame out of this report.
    clearOutputPayload();
    putOutputBytes(1, bytes);
    writeOutputBuffer();
    clock_.sleepMs(10);
    return true;
}

void UsbLink::Usb_SendReceiveDt(int sdNumbs, const std::vector<std::uint8_t>& outdata, int rcvNumbs)
{
    for (UsbLinkObserver* o : observers_)
        o->hideTransportWindow();
    ensureStarted();
    myIndt_Str_.clear();
    auto byteAt = [&outdata](int i) -> std::uint8_t {
        return i < static_cast<int>(outdata.size()) ? outdata[static_cast<std::size_t>(i)] : 0;
    };
    // Example: sdNumbs 12 sends elements 0..7 in bytes 1..8, then zeroes bytes 1..8 again and puts
    // elements 8..11 in bytes 1..4; bytes 9..64 keep whatever the buffer held.
    if (sdNumbs >= 1 && sdNumbs <= MaxRawBytes) {
        const int first = std::min(sdNumbs, 8);
        std::fill(output_.begin() + 1, output_.begin() + 9, std::uint8_t{0});
        for (int i = 0; i < first; ++i)
            output_[static_cast<std::size_t>(i + 1)] = byteAt(i);
        writeOutputBuffer();
        if (sdNumbs > 8) {
            std::fill(output_.begin() + 1, output_.begin() + 9, std::uint8_t{0});
            for (int i = 8; i < sdNumbs; ++i)
                output_[static_cast<std::size_t>(i - 7)] = byteAt(i);
            writeOutputBuffer();
        }
    }
    // The count is reset after the writes because no report event can run during a write. A
    // negative rcvNumbs ends the loop below at once.
    receivedByteCount_ = 0;
    if (rcvNumbs == 0)
        return;
    // The count is tested before each wait, so there are at most six one-second waits; one 64-byte
    // report already satisfies any rcvNumbs up to 64.
    for (int waits = 0;; ++waits) {
        if (receivedByteCount_ >= rcvNumbs || waits >= ExchangeWaitSeconds)
            break;
        WaitSeconds(1);
    }
}

void UsbLink::WaitSeconds(int n)
{
    if (n <= 0)
        return;
    clock_.waitMs(n * 1000);
}

void UsbLink::processEvents()
{
    clock_.processEvents();
}

void UsbLink::clearOutputPayload()
{
    output_.fill(0);
}

void UsbLink::putOutputBytes(int firstIndex, const std::vector<std::uint8_t>& bytes)
{
    // A firstIndex below 1 is clamped to 1, and the loop skips the bytes that would fall before
    // it, so each byte still lands at firstIndex + i; firstIndex -1 starts with bytes[2] at index
    // 1. Above 64, nothing is written.
    int index = std::max(firstIndex, 1);
    for (std::size_t i = static_cast<std::size_t>(index - firstIndex);
         i < bytes.size() && index <= 64; ++i, ++index)
        output_[static_cast<std::size_t>(index)] = bytes[i];
}

void UsbLink::writeOutputBuffer()
{
    ensureStarted();
    // Only bytes 1..64 go out; the report ID byte is kept 0 for readers of outputBuffer().
    output_[0] = 0;
    HidPayload payload;
    std::copy(output_.begin() + 1, output_.end(), payload.begin());
    transport_.write(payload);
}

void UsbLink::addObserver(UsbLinkObserver* observer)
{
    // Null pointers and duplicates are ignored, so each observer is told once per change.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void UsbLink::removeObserver(UsbLinkObserver* observer)
{
    // Removing an observer that is not registered changes nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void UsbLink::setState(LinkState state)
{
    // The state is stored before the hooks run, so a hook calling connectionState() sees the new
    // value.
    state_ = state;
    const QString text = linkStateText(state);
    const QColor colour = linkStateColour(state);
    for (UsbLinkObserver* o : observers_)
        o->connectionChanged(state, text, colour);
}

void UsbLink::announce(const QString& status)
{
    for (UsbLinkObserver* o : observers_)
        o->statusText(status);
}

void UsbLink::onPlugged()
{
    // A line that stays attached across ReconnectLink is announced again by the
    // backend: the labels and the status box already say so.
    if (state_ != LinkState::Connected) {
        setState(LinkState::Connected);
        announce(QString::fromUtf8("USB数据通讯器已连接"));
    }
    // The initialisation frame goes out on every plug event, also when the labels were left
    // unchanged.
    UsbSend(commandText(frames::initUsbLine()));
    clock_.processEvents();
}

void UsbLink::onUnplugged()
{
    // The state is set unconditionally, so repeated unplug events repeat the announcement.
    setState(LinkState::Disconnected);
    announce(QString::fromUtf8("USB数据通讯器已断开"));
    clock_.processEvents();
}

void UsbLink::onReport(const HidPayload& payload)
{
    // A keep-alive report neither extends myIndt_Str nor counts toward receivedByteCount.
    if (isPingReport(payload)) {
        // Answered at once, whatever exchange is in progress; bytes 9..64 keep
        // what the last sender left there.
        const Frame answer = frames::pingAnswer();
        output_[0] = 0;
        std::copy(answer.begin(), answer.end(), output_.begin() + 1);
        writeOutputBuffer();
        // The text is built only when an observer will receive it.
        if (!observers_.empty()) {
            QString ping;
            appendPayloadText(ping, payload);
            for (UsbLinkObserver* o : observers_)
                o->debugText(ping);
        }
        return;
    }
    appendPayloadText(myIndt_Str_, payload);
    // Each report adds 64: after 511 reports the count is 32704, and the next one stops at 32767
    // instead of 32768.
    receivedByteCount_ =
        std::min(receivedByteCount_ + static_cast<int>(payload.size()), MaxReceivedByteCount);
    for (UsbLinkObserver* o : observers_)
        o->debugText(myIndt_Str_);
}
