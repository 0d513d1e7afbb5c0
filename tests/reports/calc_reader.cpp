/*
 * Reads an xlsx workbook by converting it with headless soffice to CSV in a temporary folder, then
 * parses the CSV into rows of text fields. A private profile written there first forces formulas
 * to be recalculated on load, so the cells come back as computed. cellAt looks up the parsed rows
 * with 1-based indices, and keepWorkbook copies a workbook to the screenshot folder when one is
 * configured.
 */
#include "reports/calc_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Always recalculate formulas of files from other programs when loading them.
const char* kProfileSettings =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

// Splits CSV text into rows of fields. A double quote toggles quoting, a doubled quote inside
// quotes yields one quote, commas and newlines inside quotes stay in the field, and CR is dropped.
// Example: a,"b""c"\r\n gives one row {a, b"c}. Empty text gives no rows.
std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // Keeps a last line that lacks a final newline. A line holding only an empty field is dropped.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// True when an executable named soffice is on the search path.
bool CalcReader::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

std::optional<std::vector<QStringList>> CalcReader::read(const QString& xlsxPath)
{
    // The temporary dir and everything in it (profile, input copy, CSV) are removed when read
    // returns. A private profile leaves any user profile untouched.
    QTemporaryDir work;
    const QString profile = work.filePath(QStringLiteral("profile"));
    QDir().mkpath(profile + QStringLiteral("/user"));
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly))
        return std::nullopt;
    settings.write(kProfileSettings);
    settings.close();
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // The input is copied to an ASCII name: the output is named after it.
    const QString input = work.filePath(QStringLiteral("book.xlsx"));
    // Fails when the source is missing.
    if (!QFile::copy(xlsxPath, input))
        return std::nullopt;
    QProcess soffice;
    soffice.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"),
         // comma, double quote, UTF-8, from row 1; texts as shown
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
         QStringLiteral("--outdir"), out, input});
    // Waits up to 120000 ms (two minutes). The exit code is not checked; a missing book.csv below
    // is what turns a failed conversion into nullopt.
    if (!soffice.waitForFinished(120000))
        return std::nullopt;
    QFile csv(out + QStringLiteral("/book.csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseCsv(QString::fromUtf8(csv.readAll()));
}

// Rows and columns are 1-based. Any index outside the table or the row gives an empty string, e.g.
// cellAt(t, 1, 1) is t[0][0].
QString cellAt(const std::vector<QStringList>& table, int row, int column)
{
    if (row < 1 || row > static_cast<int>(table.size()))
        return {};
    const QStringList& r = table[static_cast<std::size_t>(row - 1)];
    return column >= 1 && column <= r.size() ? r.at(column - 1) : QString();
}

void keepWorkbook(const QString& path, const QString& name)
{
    const QString folder = qEnvironmentVariable("CORVEXA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(folder + QLatin1Char('/') + name);
    QFile::copy(path, folder + QLatin1Char('/') + name);
}
