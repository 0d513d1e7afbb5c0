/*
 * Recognises the adapter's, the line's and the collectors' answers in the received text, a
 * comma-separated list of decimal values. forEachValuePiece splits it, receivedValues turns the
 * pieces into integers, and each recognise function either finds a search text and cuts the reply
 * there or looks for start and mark values in the list, reporting an outcome plus whatever values
 * it could take.
 */
#include "device/replies.h"

#include "common/text_number.h"

namespace {

constexpr int ReplyStart1 = 246;
constexpr int ReplyStart2 = 247;
constexpr int ReplyStart3 = 248;
constexpr int ClockMark = 117;
constexpr int LineVersionMark = 254;
constexpr int AdapterReplyMinValues = 10;
constexpr int ClockReplyMinValues = 16;

// Calls `piece` for every comma-separated piece before the last comma, and for
// a non-empty piece after it (a text cut in the middle of a number).
template <typename F> void forEachValuePiece(QStringView text, F&& piece)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), start);
        // With no comma left, the rest is the last piece: "1,2" gives 1 and 2, while "1,2," stops
        // after 2 because start reaches the end.
        if (comma < 0) {
            piece(text.mid(start));
            return;
        }
        piece(text.mid(start, comma - start));
        start = comma + 1;
    }
}

// A received field as a byte: its leading number, 0 when that does not fit a byte.
std::uint8_t fieldByte(QStringView field)
{
    const double v = leadingNumber(field);
    // The negated range test sends a NaN to 0 as well; 300 becomes 0 and 12.7 becomes 12.
    if (!(v >= 0.0 && v <= 255.0))
        return 0;
    return static_cast<std::uint8_t>(v);
}

// The part of `received` from the first `mark` up to the next `mark` (or the end).
QStringView cutAtNextMark(QStringView received, qsizetype at, QStringView mark)
{
    // The search starts after the first mark, so the mark at `at` is not found again.
    const qsizetype next = received.indexOf(mark, at + mark.size());
    return next < 0 ? received.mid(at) : received.mid(at, next - at);
}

} // namespace

std::vector<int> receivedValues(QStringView text)
{
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(text.size() / 3 + 1));
    forEachValuePiece(text, [&values](QStringView piece) { values.push_back(leadingInt(piece)); });
    return values;
}

int receivedValueCount(QStringView text)
{
    int n = 0;
    forEachValuePiece(text, [&n](QStringView) { ++n; });
    return n;
}

QString collectorSearchText(HardwareId id)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(ReplyStart1)
        .arg(ReplyStart2)
        .arg(ReplyStart3)
        .arg(id.hi)
        .arg(id.lo);
}

CollectorReply recogniseCollectorReply(QStringView received, HardwareId id)
{
    CollectorReply reply;
    const QString search = collectorSearchText(id);
    const qsizetype at = received.indexOf(search);
    if (at < 0)
        return reply;
    const QStringView text = cutAtNextMark(received, at, search);
    reply.replyText = text.toString();
    int n = 0;
    forEachValuePiece(text, [&](QStringView piece) {
        if (n < CollectorReply::Length)
            reply.values[static_cast<std::size_t>(n)] = fieldByte(piece);
        ++n;
    });
    if (n < CollectorReply::Length) {
        reply.outcome = CollectorReply::Outcome::TooShort;
        return reply;
    }
    // The ID is compared again because the text search also matches a longer number: for lo 3,
    // "246,247,248,12,34" contains "246,247,248,12,3" but values[4] is 34, so a long enough reply
    // is WrongAddress.
    const bool sameId = hardwareIdText(reply.values[3], reply.values[4]) == hardwareIdText(id);
    reply.outcome = sameId ? CollectorReply::Outcome::Valid : CollectorReply::Outcome::WrongAddress;
    return reply;
}

BackupReply recogniseBackupReply(QStringView received, HardwareId id)
{
    BackupReply reply;
    std::vector<int>& a = reply.values;
    // With id 12, 34 and the record mark M, a list starting 34, M gets 12 put back, and one
    // starting x, 12, 34, M loses x, so after either repair a[0], a[1], a[2] are hi, lo, mark.
    a = receivedValues(received);
    const int mark = BackupReply::RecordMark;
    // The first value lost on the way: put hi back in front.
    if (a.size() >= 2 && a[0] == id.lo && a[1] == mark)
        a.insert(a.begin(), id.hi);
    // One stray value in front of the record: drop it.
    else if (a.size() >= 4 && a[1] == id.hi && a[2] == id.lo && a[3] == mark)
        a.erase(a.begin());
    if (a.size() < 3) {
        reply.outcome = BackupReply::Outcome::CommunicationError;
        return reply;
    }
    // A third value other than the mark counts as no record, whatever the first two are.
    if (a[2] != mark) {
        reply.outcome = BackupReply::Outcome::NoRecord;
        return reply;
    }
    // Even with the mark in place, a wrong ID or fewer than Length values counts as a
    // communication error.
    const bool complete = static_cast<int>(a.size()) >= BackupReply::Length;
    reply.outcome = (a[0] == id.hi && a[1] == id.lo && complete)
                        ? BackupReply::Outcome::Record
                        : BackupReply::Outcome::CommunicationError;
    return reply;
}

QString AdapterClockReply::text() const
{
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The two-digit year gets "20" in front, and every field is padded to two digits.
    return QStringLiteral("20") + two(year) + QLatin1Char('-') + two(month) + QLatin1Char('-') +
           two(day) + QLatin1Char(' ') + two(hour) + QLatin1Char(':') + two(minute) +
           QLatin1Char(':') + two(second);
}

AdapterClockReply recogniseAdapterClockReply(QStringView received)
{
    AdapterClockReply reply;
    const std::vector<int> b = receivedValues(received);
    const std::size_t v = b.size();
    if (v < ClockReplyMinValues || b[0] != ReplyStart1 || b[1] != ReplyStart2) {
        reply.outcome = AdapterClockReply::Outcome::WrongData;
        return reply;
    }
    // The mark is looked for in every value after the first, the last one included.
    std::size_t p = 0;
    // p is the index after the mark, so 0 can only mean the mark was never found.
    for (std::size_t i = 1; i < v; ++i) {
        if (b[i] == ClockMark) {
            p = i + 1;
            break;
        }
    }
    if (p == 0) {
        reply.outcome = AdapterClockReply::Outcome::NoAnswer;
        return reply;
    }
    // Six fields must follow the mark: a mark at index 9 needs indices 10..15, which the 16-value
    // minimum just covers.
    if (p + 5 >= v) {
        reply.outcome = AdapterClockReply::Outcome::WrongData;
        return reply;
    }
    reply.outcome = AdapterClockReply::Outcome::Valid;
    reply.year = b[p];
    reply.month = b[p + 1];
    reply.day = b[p + 2];
    reply.hour = b[p + 3];
    reply.minute = b[p + 4];
    reply.second = b[p + 5];
    return reply;
}

AdapterReply recogniseAdapterReply(QStringView received)
{
    AdapterReply reply;
    const QString markText = QString::fromLatin1(AdapterReplyMark);
    const qsizetype at = received.indexOf(markText);
    if (at < 0)
        return reply;
    const QStringView text = cutAtNextMark(received, at, markText);
    reply.answerText = text.toString();
    // Values are counted only from the mark to the next mark or the end.
    reply.outcome = receivedValueCount(text) >= AdapterReplyMinValues
                        ? AdapterReply::Outcome::Valid
                        : AdapterReply::Outcome::TooShort;
    return reply;
}

QString UsbLineReply::versionText() const
{
    if (!version)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg((*version)[0])
        .arg((*version)[1])
        .arg((*version)[2])
        .arg((*version)[3]);
}

UsbLineReply recogniseUsbLineReply(QStringView received)
{
    UsbLineReply reply;
    const std::vector<int> a = receivedValues(received);
    reply.answered = !a.empty();
    std::size_t s = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] == LineVersionMark) {
            s = k + 1;
            break;
        }
    }
    // Without the mark s stays 0, so the version comes from a[4..7] and needs 8 values; a mark at
    // index 2 gives s = 6 and reads a[7..10], needing 11.
    s += 3;
    if (s + 4 < a.size())
        reply.version = std::array<int, 4>{a[s + 1], a[s + 2], a[s + 3], a[s + 4]};
    return reply;
}

bool recogniseBroadcastAnswer(QStringView received)
{
    bool found = false;
    forEachValuePiece(received, [&found](QStringView piece) {
        // True when any value reads as 248, wherever it stands in the text.
        if (!found && leadingInt(piece) == ReplyStart3)
            found = true;
    });
    return found;
}
