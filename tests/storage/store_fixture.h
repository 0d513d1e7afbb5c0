#pragma once

#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A connection as any SQLite client (the sqlite3 shell, a database browser)
// opens a store file: none of the program's own SQL functions.
class PlainClient {
public:
    explicit PlainClient(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~PlainClient() { sqlite3_close_v2(db_); }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;

    // Runs the statements; the engine's message, or "" when all succeeded.
    std::string run(const QString& sql)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
        std::string error = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return error;
    }

    // The first column of the first row of a query ("<null>" for NULL); the
    // engine's message when it fails.
    std::string firstValue(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            result = sqlite3_errmsg(db_);
        else if (const int rc = sqlite3_step(statement); rc == SQLITE_ROW)
            result = sqlite3_column_type(statement, 0) == SQLITE_NULL
                         ? "<null>"
                         : reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        else
            result = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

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

    // Every row of a store file, in a canonical order, nulls as "<null>" and
    // values stored as bytes rather than text marked "<blob>".
    static std::vector<QStringList> contentOf(const QString& path)
    {
        std::vector<QStringList> rows;
        Database db = Database::open(path);
        Statement s = db.prepare(QStringLiteral("SELECT * FROM \"测量数据\""));
        while (s.step() == Statement::Step::Row) {
            QStringList fields;
            for (int c = 0; c < s.columnCount(); ++c) {
                const QVariant v = s.value(c);
                fields << (v.isNull()                            ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QByteArray ? "<blob>" + s.text(c)
                                                                 : s.text(c));
            }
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
