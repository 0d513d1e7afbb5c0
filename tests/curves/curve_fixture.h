#pragma once

#include "reports/curve_chart.h"
#include "storage/measurement_row.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

// A ProgramFolder with both store files, readings of one station written
// into the measurement store, and the chart drawn from them.
class CurveFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensureStoreFiles(home.context()).ok()); }

    // One reading of `station` at `at` with the sensor texts given (the rest "202").
    void store(int station, const QDateTime& at, std::initializer_list<const char*> values)
    {
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rowAt(station, at, values)));
    }
    static MeasurementRow rowAt(int station, const QDateTime& at,
                                std::initializer_list<const char*> values)
    {
        std::array<QString, 8> t;
        t.fill(QStringLiteral("202"));
        size_t i = 0;
        for (const char* v : values)
            t[i++] = QString::fromUtf8(v);
        return measurementRowAt(at, QStringLiteral("1001"), QString::number(station), t);
    }

    CurveChart draw(int station, const QDate& end, int days, int zoom,
                    const char* mask = "11111111")
    {
        CurveRequest request;
        request.station = station;
        request.endDate = end;
        request.dayCount = days;
        request.zoom = zoom;
        request.mask = QString::fromUtf8(mask);
        return CurveChart::load(home.context(), request, marks);
    }

    // The pixel rows of column `xTwips` (between yFrom and yTo twips) that
    // have the colour.
    static std::set<int> rowsOf(const QImage& image, double xTwips, const QColor& colour,
                                double yFrom = 0, double yTo = 6135)
    {
        std::set<int> rows;
        const int x = static_cast<int>(xTwips / 15);
        for (int y = static_cast<int>(yFrom / 15); y <= static_cast<int>(yTo / 15); ++y)
            if (y >= 0 && y < image.height() && image.pixelColor(x, y) == colour)
                rows.insert(y);
        return rows;
    }
    // True when the pixel of (x, y) twips, or one within `pixels` of it, has the colour.
    static bool near(const QImage& image, double xTwips, double yTwips, const QColor& colour,
                     int pixels = 1)
    {
        const int x = static_cast<int>(xTwips / 15);
        const int y = static_cast<int>(yTwips / 15);
        for (int dx = -pixels; dx <= pixels; ++dx)
            for (int dy = -pixels; dy <= pixels; ++dy)
                if (image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == colour)
                    return true;
        return false;
    }

    TempHome home;
    CurveMarks marks;
};
