#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class AppContext;

// The temperature report list of one station (999: every station) for the
// days from..to: the header line, then one line per reading in report order.
struct ReportListing {
    QStringList lines; // header first
    qint64 rows = 0;
    QString resultText; // the data / no-data text, or why the store cannot be read
};

ReportListing reportListing(const AppContext& context, int station, const QDate& from,
                            const QDate& to);

// The entries of the station list: "5#" for every station, in slot order,
// then (when `withAll`) "999所有站点".
QStringList stationListEntries(const QList<int>& stationNumbers, bool withAll);
