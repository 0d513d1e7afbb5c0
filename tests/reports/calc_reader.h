#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Reads workbooks back with a real spreadsheet program: LibreOffice, headless,
// converts them to CSV with every formula recalculated on load (its own
// throw-away profile says so), so the values are what a user would see.
class CalcReader {
public:
    // True when soffice can be run; otherwise the tests that need it skip.
    static bool available();

    // The shown values of the first sheet, row by row (row 1 first); nothing
    // when the conversion failed.
    static std::optional<std::vector<QStringList>> read(const QString& xlsxPath);
};

// A cell of a read-back table ("" when outside it); rows and columns from 1.
QString cellAt(const std::vector<QStringList>& table, int row, int column);

// Keeps a copy of a written workbook for looking at it, when CORVEXA_SCREENSHOTS
// names a folder; does nothing otherwise.
void keepWorkbook(const QString& path, const QString& name);
