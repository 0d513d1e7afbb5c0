/*
 * Builds the report window contents. reportListing streams each queried row into a list of lines
 * headed by the report header, counting rows and choosing the result text. stationListEntries
 * produces the entries of the station combo.
 */
#include "reports/report_list.h"

#include "reports/report_lines.h"
#include "reports/report_texts.h"
#include "storage/report_queries.h"

ReportListing reportListing(const AppContext& context, int station, const QDate& from,
                            const QDate& to)
{
    ReportListing listing;
    listing.lines << report_texts::reportHeader();
    const ReportQuery query(context, station, from, to);
    const bool read = query.visit([&](const MeasurementRow& row) {
        listing.lines << reportLine(row);
        ++listing.rows;
        return true;
    });
    // After a read failure the lines read so far are kept, but the result text reports the store
    // error instead of the data status.
    if (!read)
        listing.resultText = report_texts::storeUnreadable(query.lastError());
    else
        listing.resultText = listing.rows == 0 ? report_texts::noData() : report_texts::hasData();
    return listing;
}

QStringList stationListEntries(const QList<int>& stationNumbers, bool withAll)
{
    QStringList entries;
    for (int n : stationNumbers)
        entries << QString::number(n) + QLatin1Char('#');
    if (withAll)
        entries << report_texts::allStations();
    return entries;
}
