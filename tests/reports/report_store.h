#pragma once

#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include "support/temp_home.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

// A ProgramFolder with an empty measurement store, and a short way to add
// readings to it.
class ReportStore {
public:
    ReportStore() { EXPECT_TRUE(ensureStoreFiles(home.context()).ok()); }

    // One reading of `station` at "yyyy-MM-dd hh:mm:ss" with the given
    // sensor texts (missing ones are "202").
    void add(int station, const QString& at, const QStringList& values)
    {
        std::array<QString, 8> t;
        for (std::size_t k = 0; k < t.size(); ++k)
            t[k] = k < static_cast<std::size_t>(values.size()) ? values.at(static_cast<int>(k))
                                                               : QStringLiteral("202");
        const QDateTime moment = QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        EXPECT_TRUE(moment.isValid()) << at.toStdString();
        rows.push_back(
            measurementRowAt(moment, QStringLiteral("0012"), QString::number(station), t));
    }
    // Writes what was added.
    void store()
    {
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));
        rows.clear();
    }

    TempHome home;
    std::vector<MeasurementRow> rows;
};
