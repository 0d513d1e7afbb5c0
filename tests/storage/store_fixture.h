#pragma once

#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh ProgramFolder with both store files and a MeasurementStore on it.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensureStoreFiles(home.context()).ok()); }

    // A repaired-looking row of station `station` at MyId `myId` (date and time
    // derived by hand), with sensor values `t1`.. and "20.5" for the rest.
    static MeasurementRow row(const QString& myId, const QString& station,
                              std::initializer_list<const char*> values = {})
    {
        MeasurementRow r;
        r.myId = myId;
        if (myId.size() >= 14) {
            r.date = myId.mid(0, 4) + '-' + myId.mid(4, 2) + '-' + myId.mid(6, 2);
            r.time = myId.mid(8, 2) + ':' + myId.mid(10, 2) + ':' + myId.mid(12, 2);
        }
        r.collectorId = QStringLiteral("0012");
        r.stationNumber = station;
        r.t.fill(QStringLiteral("20.5"));
        size_t i = 0;
        for (const char* v : values)
            r.t[i++] = QString::fromUtf8(v);
        return r;
    }

    // Every row of a store file, in a canonical order, nulls as "<null>".
    static std::vector<QStringList> contentOf(const QString& path)
    {
        std::vector<QStringList> rows;
        Database db = Database::open(path);
        Statement s = db.prepare(QStringLiteral("SELECT * FROM \"测量数据\""));
        while (s.step() == Statement::Step::Row) {
            QStringList fields;
            for (int c = 0; c < s.columnCount(); ++c)
                fields << (s.isNull(c) ? QStringLiteral("<null>") : s.text(c));
            rows.push_back(fields);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static QStringList myIds(const std::vector<MeasurementRow>& rows)
    {
        QStringList ids;
        for (const MeasurementRow& r : rows)
            ids << r.stationNumber + '@' + r.myId;
        return ids;
    }

    TempHome home;
    MeasurementStore store{home.context()};
};
