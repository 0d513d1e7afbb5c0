/*
 * Runs one command of the corvexa-hid tool against a UsbLink and reports whether the program's
 * reply recognisers accept the answer. run() picks a handler by command name. Each handler parses
 * its arguments, sends one frame, waits, prints the traffic and the received text, and returns
 * Recognised, NotRecognised or BadArguments. Frames go out as raw bytes through Usb_SendReceiveDt
 * (sendRaw), as a CommandText through UsbSend (sendText), or through the adapter sender functions.
 * listTraffic drains the TrafficRecorder before each send and after each wait, and times each
 * entry from sentAtMs_, which every send resets. A handler returns BadArguments before it sends
 * anything.
 */
#include "probe.h"

#include "acquisition/reading_decoder.h"
#include "device/command_set.h"
#include "device/replies.h"

#include <QRegularExpression>

namespace {

// The bytes up to the last non-zero one, then the count of trailing zeros.
QString payloadText(const HidPayload& p)
{
    // Walks back from the end over zero bytes. For example, a 64-byte report 240,241,0,… prints as
    // "240,241 (62 × 0)", and an all-zero one prints as "(64 × 0)" with no leading space.
    std::size_t last = p.size();
    while (last > 0 && p[last - 1] == 0)
        --last;
    QStringList parts;
    for (std::size_t i = 0; i < last; ++i)
        parts << QString::number(p[i]);
    QString text = parts.join(QLatin1Char(','));
    if (last < p.size())
        text += QStringLiteral("%1(%2 × 0)")
                    .arg(last ? QStringLiteral(" ") : QString())
                    .arg(p.size() - last);
    return text;
}

QString seconds(std::int64_t ms)
{
    // Milliseconds shown as seconds with three decimals: 1500 gives "1.500 s".
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 3) + QStringLiteral(" s");
}

std::optional<HardwareId> idArgument(const QStringList& args, int i)
{
    // An index past the end gives no ID, so a missing argument counts as a bad argument, the same
    // as unreadable text.
    return i < args.size() ? hardwareIdFromText(args[i]) : std::nullopt;
}

std::optional<int> intArgument(const QStringList& args, int i)
{
    // A missing argument, or text that toInt refuses (such as "3x"), gives no value.
    if (i >= args.size())
        return std::nullopt;
    bool ok = false;
    const int v = args[i].toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// "10000001" (relay 1# first, 1 = closed) or a number 0..255.
std::optional<std::uint8_t> relayMask(const QString& text)
{
    // Eight characters of only 0 and 1 are always read as a pattern, with character i setting bit
    // i. So "10000001" gives 1 + 128 = 129, and "00000011" gives 192, not decimal 11.
    if (text.size() == 8 && !text.contains(QRegularExpression(QStringLiteral("[^01]")))) {
        int mask = 0;
        for (int i = 0; i < 8; ++i) {
            if (text[i] == QLatin1Char('1'))
                mask |= 1 << i;
        }
        return static_cast<std::uint8_t>(mask);
    }
    // Any other text must be a decimal number from 0 to 255. Negative or larger values give no
    // mask.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0 || v > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

const char* collectorOutcome(CollectorReply::Outcome o)
{
    switch (o) {
    case CollectorReply::Outcome::Valid:
        return "valid";
    case CollectorReply::Outcome::NotFound:
        return "no reply";
    case CollectorReply::Outcome::TooShort:
        return "too short (fewer than 22 values)";
    case CollectorReply::Outcome::WrongAddress:
        return "another collector's address";
    }
    // Empty text for any value outside the four cases above.
    return "";
}

} // namespace

QString Probe::usage()
{
    return QStringLiteral(
        "usage: corvexa-hid [--simulator[=BUSFILE]] COMMAND [ARGUMENTS]\n"
        "\n"
        "Sends one frame to the USB line (0531:0001) or, with --simulator, to the\n"
        "built-in simulated bus (or the one BUSFILE describes), lists the reports\n"
        "written (->) and received (<-), and what the program recognises in them.\n"
        "\n"
        "  read-collector ID          ReadCollector; the eight values as decoded\n"
        "  set-relays ID MASK         SetRelays; MASK 10000001 (relay 1# first) or 0..255\n"
        "  read-backup ID DAY SLOT    ReadBackupRecord of half hour SLOT (0..47) on DAY\n"
        "  read-clock                 ReadAdapterClock\n"
        "  set-clock                  SetAdapterClock from this computer's clock\n"
        "  query-adapter              QueryAdapter (does the adapter answer?)\n"
        "  query-line                 QueryUsbLine: the line's version\n"
        "  init-line                  InitUsbLine\n"
        "  keep-awake | relay-off     KeepAwake, AdapterRelayOff\n"
        "  power 0|1 | buzzer 0|1     CollectorPower, BuzzerSwitch\n"
        "  write-adapter-id 8DIGITS   WriteAdapterId\n"
        "  test-collector             TestCollector broadcast (one collector on the bench)\n"
        "  set-collector-id ID        SetCollectorId broadcast\n"
        "  set-collector-rate BAUD    SetCollectorRate broadcast (2400 or 4800)\n"
        "  raw TEXT [SECONDS]         any CommandText (\"240,241,243,100\"), then a wait\n"
        "\n"
        "Exit status: 0 the answer was recognised (or none is expected), 1 it was\n"
        "not, 2 bad arguments or no line.\n");
}

// set-relays shares readCollector because both wait for a 24-value collector reply. Names matched
// nowhere fall to adapterCommand, which returns BadArguments for any name it does not know.
Probe::Result Probe::run(const QString& command, const QStringList& args)
{
    if (command == QLatin1String("read-collector"))
        return readCollector(args, false);
    if (command == QLatin1String("set-relays"))
        return readCollector(args, true);
    if (command == QLatin1String("read-backup"))
        return readBackup(args);
    if (command == QLatin1String("read-clock"))
        return readClock();
    if (command == QLatin1String("query-adapter"))
        return queryAdapter();
    if (command == QLatin1String("query-line"))
        return queryLine();
    if (command == QLatin1String("test-collector") ||
        command == QLatin1String("set-collector-id") ||
        command == QLatin1String("set-collector-rate"))
        return broadcast(command, args);
    if (command == QLatin1String("raw"))
        return raw(args);
    return adapterCommand(command, args);
}

void Probe::listTraffic()
{
    // take() empties the recorder, so each report is listed once. Its time is measured from the
    // most recent send.
    for (const TrafficRecorder::Entry& e : recorder_.take()) {
        out_ << (e.written ? "  -> " : "  <- ") << "+" << seconds(e.atMs - sentAtMs_) << "  "
             << payloadText(e.bytes) << "\n";
    }
}

void Probe::printReceived()
{
    listTraffic();
    out_ << "myIndt_Str (" << receivedValueCount(link_.myIndt_Str())
         << " values): " << link_.myIndt_Str() << "\n";
}

void Probe::wait(int n)
{
    link_.WaitSeconds(n);
}

// seen starts at -1, so the first check cannot stop the loop unless `values` is already reached.
// Example with values 25: after the first wait 10 values arrive, so it waits one more second; at
// 25 it stops. If a second passes with no growth (10 then 10, or 0 then 0), it stops early.
void Probe::waitForValues(int values, int first)
{
    wait(first);
    int seen = -1;
    while (true) {
        const int v = receivedValueCount(link_.myIndt_Str());
        if (v >= values || v == seen)
            break;
        seen = v;
        wait(1);
    }
}

void Probe::sendRaw(const QString& name, const std::vector<std::uint8_t>& frame, int rcvNumbs)
{
    listTraffic();
    out_ << "send " << name << ": " << commandText(frame) << "\n";
    // The earlier reports were listed just before, against the old base, so the listing after the
    // send shows only this exchange.
    sentAtMs_ = link_.clock().monotonicMs();
    // rcvNumbs is the count of values the exchange waits for; 0 awaits none.
    link_.Usb_SendReceiveDt(static_cast<int>(frame.size()), frame, rcvNumbs);
    listTraffic();
    out_ << "exchange ended after " << seconds(link_.clock().monotonicMs() - sentAtMs_) << "\n";
}

void Probe::sendText(const QString& name, const QString& text)
{
    listTraffic();
    out_ << "send " << name << ": " << text << "\n";
    sentAtMs_ = link_.clock().monotonicMs();
    // Cleared so the recogniser later sees only the answer to this command.
    link_.setMyIndt_Str(QString());
    if (!link_.UsbSend(text))
        out_ << "  (not sent: a field does not fit a byte, or over 64 fields)\n";
}

Probe::Result Probe::readCollector(const QStringList& args, bool relays)
{
    const std::optional<HardwareId> id = idArgument(args, 0);
    // A missing mask is an error, never "all relays open".
    const std::optional<std::uint8_t> mask =
        !relays ? std::optional<std::uint8_t>(0)
                : (args.size() > 1 ? relayMask(args[1]) : std::nullopt);
    // For read-collector the mask is fixed at 0 and never sent, so only the ID can fail.
    if (!id || !mask)
        return BadArguments;
    if (relays)
        sendRaw(QStringLiteral("SetRelays"), frames::setRelays(*id, *mask), 24);
    else
        sendRaw(QStringLiteral("ReadCollector"), frames::readCollector(*id), 24);
    // Two more seconds after the exchange catch values that arrive late.
    wait(2);
    printReceived();
    const CollectorReply r = recogniseCollectorReply(link_.myIndt_Str(), *id);
    out_ << "R1 " << hardwareIdText(*id) << ": " << collectorOutcome(r.outcome);
    if (r.outcome == CollectorReply::Outcome::WrongAddress)
        out_ << " (" << hardwareIdText(r.values[3], r.values[4]) << ")";
    if (r.valid() && !relays)
        out_ << ", layout " << r.layout();
    if (r.valid() && relays) {
        out_ << ", relays 1#..8# ";
        // Integer bytes 1 to 8 give the relay states in the same order as the mask text, relay 1#
        // first; a non-zero byte prints as 1.
        for (int k = 1; k <= 8; ++k)
            out_ << (r.integerByte(k) ? '1' : '0');
    }
    out_ << "\n";
    // Only a missing reply skips the reply text; other invalid outcomes still print it before
    // returning.
    if (r.outcome == CollectorReply::Outcome::NotFound)
        return NotRecognised;
    out_ << "  reply: " << r.replyText << "\n";
    if (!r.valid())
        return NotRecognised;
    if (!relays) {
        // decodeReading turns the reply values into eight readings, printed as 1#=… to 8#=….
        const Reading reading = decodeReading(r.values);
        out_ << "  values:";
        for (int k = 0; k < 8; ++k)
            out_ << " " << (k + 1) << "#=" << reading[static_cast<std::size_t>(k)];
        out_ << "\n";
    }
    return Recognised;
}

Probe::Result Probe::readBackup(const QStringList& args)
{
    const std::optional<HardwareId> id = idArgument(args, 0);
    const std::optional<int> day = intArgument(args, 1);
    const std::optional<int> slot = intArgument(args, 2);
    // The address comes from backupRecordAddress; it is empty when DAY or SLOT is missing or that
    // function refuses them.
    const std::optional<int> address =
        day && slot ? backupRecordAddress(*slot, *day) : std::optional<int>();
    if (!id || !address)
        return BadArguments;
    // The link is reconnected and given a second to settle before the text is sent, as readClock
    // and queryLine also do.
    link_.ReconnectLink();
    wait(1);
    sendText(QStringLiteral("ReadBackupRecord (address %1)").arg(*address),
             commandText(frames::readBackupRecord(*id, *address)));
    // One second first, then up to a full 25-value record.
    waitForValues(25, 1);
    printReceived();
    const BackupReply r = recogniseBackupReply(link_.myIndt_Str(), *id);
    switch (r.outcome) {
    case BackupReply::Outcome::NoRecord:
        out_ << "R2 " << hardwareIdText(*id) << ": the slot holds no record\n";
        return NotRecognised;
    case BackupReply::Outcome::CommunicationError:
        out_ << "R2 " << hardwareIdText(*id) << ": no or too short an answer, or another ID\n";
        return NotRecognised;
    case BackupReply::Outcome::Record:
        break;
    }
    const std::vector<int>& a = r.values;
    // Values 3 to 7 are two-digit date and time fields after "20": 5,3,9,7,30 prints as
    // "2005-03-09 07:30". Values 8 to 15 are the integer bytes and 16 to 23 the fraction bytes.
    out_ << "R2 " << hardwareIdText(*id) << ": record of "
         << QStringLiteral("20%1-%2-%3 %4:%5")
                .arg(a[3], 2, 10, QLatin1Char('0'))
                .arg(a[4], 2, 10, QLatin1Char('0'))
                .arg(a[5], 2, 10, QLatin1Char('0'))
                .arg(a[6], 2, 10, QLatin1Char('0'))
                .arg(a[7], 2, 10, QLatin1Char('0'))
         << "\n  integer bytes (temperature + 55):";
    for (int j = 0; j < 8; ++j)
        out_ << " " << a[static_cast<std::size_t>(8 + j)];
    out_ << "\n  fraction bytes:";
    for (int j = 0; j < 8; ++j)
        out_ << " " << a[static_cast<std::size_t>(16 + j)];
    out_ << "\n";
    return Recognised;
}

Probe::Result Probe::readClock()
{
    link_.ReconnectLink();
    wait(1);
    // Taken before the send, so the adapter's clock can be compared with the time the question was
    // asked.
    const QDateTime asked = link_.clock().now();
    sendText(QStringLiteral("ReadAdapterClock"), commandText(frames::readAdapterClock()));
    // The clock answer is awaited for two seconds first, then grows to 17 values.
    waitForValues(17, 2);
    printReceived();
    const AdapterClockReply r = recogniseAdapterClockReply(link_.myIndt_Str());
    switch (r.outcome) {
    case AdapterClockReply::Outcome::WrongData:
        out_ << "R3: wrong data (not 246,247 first, or too short)\n";
        return NotRecognised;
    case AdapterClockReply::Outcome::NoAnswer:
        out_ << "R3: no clock mark 117, no answer\n";
        return NotRecognised;
    case AdapterClockReply::Outcome::Valid:
        break;
    }
    out_ << "R3: adapter clock " << r.text() << ", asked at "
         << asked.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "\n";
    return Recognised;
}

Probe::Result Probe::queryAdapter()
{
    listTraffic();
    out_ << "send QueryAdapter: " << commandText(frames::queryAdapter()) << "\n";
    sentAtMs_ = link_.clock().monotonicMs();
    link_.setMyIndt_Str(QString());
    // SendQueryAdapter sends the frame itself; the frame text above is printed only for the
    // listing. The two waits give three seconds in all.
    SendQueryAdapter(link_);
    wait(1);
    wait(2);
    printReceived();
    const AdapterReply r = recogniseAdapterReply(link_.myIndt_Str());
    // Any outcome other than valid or too short is reported as no answer.
    out_ << "R4: "
         << (r.valid()                                      ? "the adapter answered"
             : r.outcome == AdapterReply::Outcome::TooShort ? "answer too short"
                                                            : "no answer")
         << "\n";
    // The answer text is shown whenever there is one, even when it was not recognised.
    if (!r.answerText.isEmpty())
        out_ << "  answer: " << r.answerText << "\n";
    return r.valid() ? Recognised : NotRecognised;
}

Probe::Result Probe::queryLine()
{
    link_.ReconnectLink();
    wait(1);
    sendText(QStringLiteral("QueryUsbLine"), commandText(frames::queryUsbLine()));
    wait(1);
    printReceived();
    const UsbLineReply r = recogniseUsbLineReply(link_.myIndt_Str());
    if (!r.answered) {
        out_ << "R5: no answer from the line\n";
        return NotRecognised;
    }
    out_ << "R5: the line answered, version "
         << (r.version ? r.versionText() : QStringLiteral("(answer too short)")) << "\n";
    return Recognised;
}

Probe::Result Probe::broadcast(const QString& command, const QStringList& args)
{
    std::optional<Frame> frame;
    // The broadcasts wait for 16 values, except set-collector-rate, which waits for none.
    int rcvNumbs = 16;
    if (command == QLatin1String("test-collector")) {
        frame = frames::testCollector();
    } else if (command == QLatin1String("set-collector-id")) {
        const std::optional<int> id = intArgument(args, 0);
        // IDs below 1 are refused here; frames::setCollectorId and frames::setCollectorRate decide
        // which other values give a frame.
        frame = id && *id >= 1 ? frames::setCollectorId(*id) : std::nullopt;
    } else {
        const std::optional<int> baud = intArgument(args, 0);
        frame = baud ? frames::setCollectorRate(*baud) : std::nullopt;
        rcvNumbs = 0;
    }
    if (!frame)
        return BadArguments;
    sendRaw(command, *frame, rcvNumbs);
    if (rcvNumbs == 0) {
        // With no answer awaited, one second shows any reports that still arrive, and the result
        // is Recognised once the frame is sent.
        wait(1);
        printReceived();
        return Recognised;
    }
    printReceived();
    const bool answered = recogniseBroadcastAnswer(link_.myIndt_Str());
    out_ << "R6: " << (answered ? "a collector answered (248 received)" : "no 248 received")
         << "\n";
    return answered ? Recognised : NotRecognised;
}

Probe::Result Probe::raw(const QStringList& args)
{
    if (args.isEmpty())
        return BadArguments;
    // With only TEXT the wait is 2 seconds. A SECONDS that does not parse becomes -1 through
    // value_or and is refused, as is any negative number; "raw TEXT 0" prints at once.
    const int waitSeconds = args.size() > 1 ? intArgument(args, 1).value_or(-1) : 2;
    if (waitSeconds < 0)
        return BadArguments;
    sendText(QStringLiteral("CommandText"), args[0]);
    wait(waitSeconds);
    printReceived();
    // Nothing in a raw answer is checked, so this is always Recognised.
    return Recognised;
}

Probe::Result Probe::adapterCommand(const QString& command, const QStringList& args)
{
    // Parsed up front but used only by power and buzzer. Without it, those two fall to the last
    // branch and give BadArguments.
    const std::optional<int> n = intArgument(args, 0);
    listTraffic();
    // The base is reset before any branch sends; write-adapter-id's sendRaw lists the traffic and
    // resets it again.
    sentAtMs_ = link_.clock().monotonicMs();
    if (command == QLatin1String("keep-awake")) {
        out_ << "send KeepAwake\n";
        SendKeepAwake(link_);
    } else if (command == QLatin1String("relay-off")) {
        out_ << "send AdapterRelayOff\n";
        SendAdapterRelayOff(link_);
    } else if (command == QLatin1String("power") && n) {
        out_ << "send CollectorPower " << *n << "\n";
        SetCollectorPower(link_, *n);
    } else if (command == QLatin1String("buzzer") && n) {
        out_ << "send BuzzerSwitch " << *n << "\n";
        SetBuzzer(link_, *n);
    } else if (command == QLatin1String("set-clock")) {
        out_ << "send SetAdapterClock\n";
        SetAdapterClock(link_);
    } else if (command == QLatin1String("init-line")) {
        out_ << "send InitUsbLine\n";
        link_.UsbSend(commandText(frames::initUsbLine()));
    } else if (command == QLatin1String("write-adapter-id") && !args.isEmpty()) {
        const std::optional<Frame> frame = frames::writeAdapterId(args[0]);
        if (!frame)
            return BadArguments;
        // 0 values awaited, since no answer is expected.
        sendRaw(QStringLiteral("WriteAdapterId"), *frame, 0);
    } else {
        return BadArguments;
    }
    // No answer is expected; one more second shows anything that comes anyway.
    wait(1);
    printReceived();
    return Recognised;
}
