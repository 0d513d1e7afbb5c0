/*
 * Builds the daily rate table. rateTable reads one station's rows for the days after the start up
 * to the end, and groups them by their stored date text. It reduces each day to eight sensor means
 * with dailyMeans, subtracts the previous day's means with dailyRates, and formats the day with
 * rateLine. The previous day's means carry over from one loop pass to the next. As a result the
 * first listed day never has rates, and a day with no rows leaves the following day without rates
 * too.
 */
#include "reports/rate_table.h"

#include "common/text_number.h"
#include "reports/report_lines.h"
#include "reports/report_texts.h"
#include "storage/report_queries.h"

#include <cmath>
#include <map>

namespace {

// The inclusive limits of a reading that counts toward a mean; values outside them, such as the
// stored codes 200-202, are skipped.
constexpr double kLowest = -50;
constexpr double kHighest = 150;

double shownTenths(double value)
{
    // Rounds to the tenth shown in the list, so rates are differences of rounded means: 20.25
    // gives 202.5, which std::round takes away from zero to 203, shown as 20.3.
    return std::round(value * 10.0) / 10.0;
}

} // namespace

DailyMeans dailyMeans(const std::vector<MeasurementRow>& rowsOfDay)
{
    DailyMeans means;
    for (std::size_t k = 0; k < means.size(); ++k) {
        double sum = 0;
        int n = 0;
        for (const MeasurementRow& row : rowsOfDay) {
            // The same field index k is read from every row of the day, so each k yields one
            // sensor's mean.
            const double v = leadingNumber(row.t[k]);
            if (v >= kLowest && v <= kHighest) {
                sum += v;
                ++n;
            }
        }
        // A sensor with no reading in range keeps an empty mean. Readings 20.0 and 20.5 give 40.5
        // / 2 = 20.25, stored as 20.3.
        if (n > 0)
            means[k] = shownTenths(sum / n);
    }
    return means;
}

std::array<std::optional<double>, 8> dailyRates(const DailyMeans& day,
                                                const std::optional<DailyMeans>& before)
{
    std::array<std::optional<double>, 8> rates;
    // Without the previous day's means every rate stays empty.
    if (!before)
        return rates;
    for (std::size_t k = 0; k < rates.size(); ++k)
        if (day[k] && (*before)[k])
            rates[k] = *day[k] - *(*before)[k];
    return rates;
}

QString rateLine(const QDate& day, int station, const std::array<std::optional<double>, 8>& rates)
{
    // Line layout: two blanks, the date, seven blanks, the station as two digits, four blanks;
    // each rate then adds four blanks and a field five wide, right-justified.
    QString line = QStringLiteral("  ") + storedDate(day) + QString(7, QLatin1Char(' ')) +
                   twoDigits(station) + QString(4, QLatin1Char(' '));
    for (const auto& rate : rates) {
        const QString text = rate ? oneDigitTenths(*rate) : report_texts::noValue();
        line += QString(4, QLatin1Char(' ')) + text.rightJustified(5, QLatin1Char(' '));
    }
    return line;
}

QStringList rateTable(const AppContext& context, int station, const QDate& start, const QDate& end,
                      QString* error)
{
    QStringList lines{report_texts::rateHeader()};
    if (error)
        error->clear();
    // Whole days from start to end; an end on or before the start gives zero or less, and only the
    // header is listed.
    const qint64 span = start.daysTo(end);
    if (span <= 0)
        return lines;
    std::map<QString, std::vector<MeasurementRow>> byDay;
    // Rows are read once for start + 1 to end and bucketed by their date text, which must equal
    // storedDate(day) for the lookup below to find them. On a read error the loop still lists
    // every day, and days without rows show no values.
    visitStationDays(
        context, station, start.addDays(1), end,
        [&](const MeasurementRow& row) { byDay[row.date].push_back(row); }, error);
    std::optional<DailyMeans> before;
    for (qint64 d = 1; d <= span; ++d) {
        const QDate day = start.addDays(d);
        const auto it = byDay.find(storedDate(day));
        const DailyMeans means =
            dailyMeans(it == byDay.end() ? std::vector<MeasurementRow>{} : it->second);
        lines << rateLine(day, station, dailyRates(means, before));
        // Empty means also become the previous day's, so the day after a gap gets no rates.
        before = means;
    }
    return lines;
}
