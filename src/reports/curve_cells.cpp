#include "reports/curve_cells.h"

#include <QDateTime>
#include <algorithm>

CurveCells::CurveCells(const CurveGeometry& geometry)
    : start_(geometry.startDate), cellCount_(geometry.cellCount()), mask_(geometry.mask),
      values_(static_cast<size_t>(8 * std::max(cellCount_, 0)), kEmpty)
{
}

std::optional<int> CurveCells::cellOf(const QString& myId, const QDate& startDate)
{
    if (myId.size() < 12)
        return std::nullopt;
    bool ok[5] = {};
    const int year = myId.mid(0, 4).toInt(&ok[0]);
    const int month = myId.mid(4, 2).toInt(&ok[1]);
    const int day = myId.mid(6, 2).toInt(&ok[2]);
    const int hour = myId.mid(8, 2).toInt(&ok[3]);
    const int minute = myId.mid(10, 2).toInt(&ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const qint64 minutes = startDate.daysTo(date) * 1440 + hour * 60 + minute;
    if (minutes < 0)
        return std::nullopt; // before the first day: outside the chart
    const qint64 cell = minutes / 30 + (minutes % 30 != 0 ? 1 : 0);
    return static_cast<int>(std::min<qint64>(cell, 1 << 30));
}

void CurveCells::take(const CurveReading& reading)
{
    ++readings_;
    const std::optional<int> cell = cellOf(reading.myId, start_);
    if (!cell)
        return;
    lastCell_ = std::clamp(*cell, 0, cellCount_);
    if (*cell < 1 || *cell > cellCount_)
        return;
    for (int k = 1; k <= 8; ++k) {
        int& slot = values_[static_cast<size_t>((k - 1) * cellCount_ + (*cell - 1))];
        if (mask_.size() < k || mask_[k - 1] != u'1') {
            slot = kEmpty;
            continue;
        }
        const std::optional<double> number = wholeNumber(reading.t[static_cast<size_t>(k - 1)]);
        if (!number)
            continue; // not a number ("E1", "---", empty): the cell keeps what it had
        const double clamped = std::clamp(*number, -1.0e6, 1.0e6);
        slot = roundHalfEven(clamped);
    }
}

int CurveCells::value(int sensor, int cell) const
{
    return values_[static_cast<size_t>((sensor - 1) * cellCount_ + (cell - 1))];
}

std::vector<int> CurveCells::drawnValues(int sensor) const
{
    std::vector<int> drawn(static_cast<size_t>(cellCount_));
    int previous = 0;
    for (int f = 1; f <= cellCount_; ++f) {
        int v = value(sensor, f);
        if (v >= 200 && v <= 202)
            v = previous;
        drawn[static_cast<size_t>(f - 1)] = v;
        previous = v;
    }
    return drawn;
}
