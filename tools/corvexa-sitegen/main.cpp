// corvexa-sitegen FOLDER [READINGS] [STATIONS]
//
// Makes FOLDER a ProgramFolder of a running site: STATIONS stations (default
// 255, as the simulator's demonstration site places them) and READINGS rows in
// the measurement store (default 4,000,000: a 255-station site read every two
// hours for about eleven months), written through the program's own store
// code one day of readings at a time. Then, for example:
//
//   corvexa --home FOLDER --simulator autorun --quit-after-first-paint
//
// prints how long the start-up took to the first paint of the main screen.
#include "common/app_context.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "ui/main/model/demo_home.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: corvexa-sitegen FOLDER [READINGS] [STATIONS]\n");
        return 2;
    }
    const qint64 readings = args.size() > 2 ? args[2].toLongLong() : 4'000'000;
    const int stations = args.size() > 3 ? args[3].toInt() : 255;
    QDir().mkpath(args[1]);
    const AppContext ctx(QDir(args[1]).absolutePath());
    if (!ensureStoreFiles(ctx).ok()) {
        std::fprintf(stderr, "corvexa-sitegen: the store files cannot be made\n");
        return 1;
    }
    std::vector<QString> ids;
    for (int s = 1; s <= stations; ++s)
        ids.push_back(QStringLiteral("%1").arg(1000 + s, 4, 10, QLatin1Char('0')));
    prepareDemoHome(ctx, ids);

    const auto started = std::chrono::steady_clock::now();
    MeasurementStore store(ctx);
    QDateTime at(QDate(2025, 1, 1), QTime(0, 0, 0));
    const int patrolsPerDay = 12;
    std::vector<MeasurementRow> day;
    qint64 written = 0;
    int patrol = 0;
    while (written < readings) {
        for (int s = 0; s < stations && written + qint64(day.size()) < readings; ++s) {
            std::array<QString, 8> t;
            for (int k = 0; k < 8; ++k)
                t[std::size_t(k)] = QString::number(20.0 + (s * 7 + k * 3 + patrol) % 400 / 10.0,
                                                    'f', 1);
            day.push_back(measurementRowAt(at.addSecs(s * 4), ids[std::size_t(s)],
                                           QString::number(s + 1), t));
        }
        at = at.addSecs(86400 / patrolsPerDay);
        if (++patrol % patrolsPerDay == 0 || written + qint64(day.size()) >= readings) {
            if (!store.insert(day)) {
                std::fprintf(stderr, "corvexa-sitegen: %s\n", qPrintable(store.lastError()));
                return 1;
            }
            written += qint64(day.size());
            day.clear();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%lld readings of %d stations written in %.1f s\n",
                static_cast<long long>(written), stations, seconds);
    return 0;
}
