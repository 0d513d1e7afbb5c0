/*
 * Fills a sensor-major table of half-hour cells from stored readings that may arrive in any order.
 * Each cell remembers the Order of the reading that set it, so take() keeps the latest reading
 * whenever it arrives. drawnValues then carries the previous value over empty or fault cells.
 */
#include "reports/curve_cells.h"

#include "common/text_number.h"

#include <QDateTime>
#include <algorithm>

// A negative cell count gives an empty table. setBy_ starts at the lowest Order, so the first
// usable reading of a cell always wins.
CurveCells::CurveCells(const CurveGeometry& geometry)
    : start_(geometry.startDate), cellCount_(geometry.cellCount()), mask_(geometry.mask),
      values_(static_cast<size_t>(8 * std::max(cellCount_, 0)), kEmpty),
      setBy_(values_.size())
{
}

namespace {

// The number written by `count` digits at `at`; nothing when one is not a digit.
std::optional<int> digits(std::string_view text, size_t at, size_t count)
{
    if (text.size() < at + count)
        return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<int> CurveCells::cellOf(std::string_view myId, const QDate& startDate)
{
    // MyId is read at fixed positions: four year digits, then two each for month, day, hour and
    // minute. Anything after the minute is ignored.
    const auto year = digits(myId, 0, 4);
    const auto month = digits(myId, 4, 2);
    const auto day = digits(myId, 6, 2);
    const auto hour = digits(myId, 8, 2);
    const auto minute = digits(myId, 10, 2);
    if (!year || !month || !day || !hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    const qint64 minutes = startDate.daysTo(date) * 1440 + *hour * 60 + *minute;
    if (minutes < 0)
        return std::nullopt; // before the first day: outside the chart
    // The time rounds up to whole half hours. A reading one day after the start at 00:45 is 1485
    // minutes, which is 49 half hours plus 15 minutes, so it lands in cell 50.
    const qint64 cell = minutes / 30 + (minutes % 30 != 0 ? 1 : 0);
    return static_cast<int>(std::min<qint64>(cell, 1 << 30));
}

void CurveCells::take(const CurveReading& reading)
{
    // Counted before parsing, so a reading with an unusable MyId still makes hasReadings() true.
    ++readings_;
    const std::optional<int> cell = cellOf(reading.myId, start_);
    if (!cell)
        return;
    const Order order{leadingNumber(reading.myId.data(), static_cast<int>(reading.myId.size())),
                      reading.rowid};
    if (latest_ < order) {
        latest_ = order;
        // Set even when the latest reading falls outside the chart.
        lastCell_ = std::clamp(*cell, 0, cellCount_);
    }
    if (*cell < 1 || *cell > cellCount_)
        return;
    for (int k = 1; k <= 8; ++k) {
        const size_t index = static_cast<size_t>((k - 1) * cellCount_ + (*cell - 1));
        if (mask_.size() < k || mask_[k - 1] != u'1') {
            // A switched-off sensor writes 200 whatever the reading order and leaves setBy_
            // untouched.
            values_[index] = kEmpty;
            continue;
        }
        const std::optional<double> number = wholeNumber(reading.t[static_cast<size_t>(k - 1)]);
        if (!number || order < setBy_[index])
            continue; // no number ("E1", "---", empty), or an earlier reading
        // Clamped before rounding so the result fits the int table.
        values_[index] = roundHalfEven(std::clamp(*number, -1.0e6, 1.0e6));
        setBy_[index] = order;
    }
}

int CurveCells::value(int sensor, int cell) const
{
    // There is no bounds check: sensor must be 1..8 and cell 1..cellCount.
    return values_[static_cast<size_t>((sensor - 1) * cellCount_ + (cell - 1))];
}

std::vector<int> CurveCells::drawnValues(int sensor) const
{
    std::vector<int> drawn(static_cast<size_t>(cellCount_));
    int previous = 0;
    for (int f = 1; f <= cellCount_; ++f) {
        int v = value(sensor, f);
        // For example, cells 5, 200, 201, 7 draw as 5, 5, 5, 7.
        if (v >= 200 && v <= 202)
            v = previous;
        drawn[static_cast<size_t>(f - 1)] = v;
        previous = v;
    }
    return drawn;
}
