/*
 * Exercises the report windows against a simulated site: a temporary home with real store files, a
 * station table, and readings inserted into the measurement store. Each window gets a
 * VirtualClock, so timed fills happen only when the test advances or posts on it. The windows'
 * hook members (chooseDate, chooseSaveFile, openFile, messageBox, choosePrinter) are replaced with
 * lambdas, so no modal dialog or outside program runs and each choice is recorded. The tests cover
 * the temperature report (list fill, Excel and text export, cancelling), the daily rate table, the
 * date dialog and the quick report's copy, print and preview.
 */
#include "reports/quick_report_dialog.h"
#include "reports/rate_window.h"
#include "reports/date_dialog.h"
#include "reports/report_texts.h"
#include "reports/report_window.h"

#include "common/virtual_clock.h"
#include "config/station_table.h"
#include "shell/screenshots.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A site of three stations (numbers 5, 3, 8; slot 2 selected) with readings
// of station 3 on 2026-03-10 and of station 5 on 2026-03-12.
class ReportWindows : public ::testing::Test {
protected:
    // Store files are created before the insert at the end. An ASSERT failing here aborts SetUp,
    // and every test of the fixture then fails. Records are appended in the order 5, 3, 8, so slot
    // 2 is station 3, which is why the combos open on "3".
    void SetUp() override
    {
        ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
        table.append(*StationRecord::parse(QStringLiteral("5;0005;100;100;;11110000;1")));
        table.append(*StationRecord::parse(QStringLiteral("3;0003;200;100;;11000000;1")));
        table.append(*StationRecord::parse(QStringLiteral("8;0008;300;100;;10000000;0")));
        table.setSelectedSlot(2);
        std::vector<MeasurementRow> rows;
        // Every row carries the same eight values: four hourly rows (08:00 to 11:00) for station 3
        // on 03-10, plus one row for station 5 on 03-12, five stored rows in all.
        const std::array<QString, 8> values{"25.3", "201", "202", "200", "5", "202", "202", "202"};
        for (int h = 8; h <= 11; ++h)
            rows.push_back(measurementRowAt(QDateTime(QDate(2026, 3, 10), QTime(h, 0)),
                                            QStringLiteral("0003"), QStringLiteral("3"), values));
        rows.push_back(measurementRowAt(QDateTime(QDate(2026, 3, 12), QTime(9, 0)),
                                        QStringLiteral("0005"), QStringLiteral("5"), values));
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));
    }

    TempHome home;
    StationTable table;
    // The windows take their default end date from this clock and start 20 days earlier, so
    // 2026-03-20 gives a start of 2026-02-28.
    VirtualClock clock{QDateTime(QDate(2026, 3, 20), QTime(9, 0))};
    // Collects title + text from the messageBox hooks, so tests can check messages without any box
    // appearing.
    QStringList messages;
};

TEST_F(ReportWindows, TemperatureReportOpensOnTheSelectedStationAndFillsAfterASecond)
{
    FrmTemperatureReport window(clock, home.context(), table, false);
    EXPECT_EQ(window.windowTitle(), "温度报表");
    EXPECT_EQ(window.Label1(0)->text(), "2026-02-28");
    EXPECT_EQ(window.Label1(1)->text(), "2026-03-20");
    EXPECT_EQ(window.Label1(0)->toolTip(), "点击可以设定【数据开始日期】");
    EXPECT_EQ(window.Combo1()->currentText(), "3");
    QStringList entries;
    for (int i = 0; i < window.Combo1()->count(); ++i)
        entries << window.Combo1()->itemText(i);
    EXPECT_EQ(entries, (QStringList{"5#", "3#", "8#", "999所有站点"}));
    EXPECT_EQ(window.List1()->count(), 0);
    EXPECT_EQ(window.Text1()->toPlainText(), "操作结果：\n");

    // The list is filled by a one-second timer on the virtual clock: after 999 ms it is still
    // empty, and the 1000th ms fills it.
    clock.advance(999);
    EXPECT_EQ(window.List1()->count(), 0);
    clock.advance(1);
    // Five items are the header plus the four station-3 rows in the date range; station 5's row
    // belongs to another station.
    ASSERT_EQ(window.List1()->count(), 5);
    EXPECT_EQ(window.List1()->item(0)->text(), report_texts::reportHeader());
    EXPECT_TRUE(window.List1()->item(1)->text().startsWith(
        QStringLiteral("2026-03-10 08:00:00         03     25.3     故障")));
    EXPECT_EQ(window.Text1()->toPlainText(), "该站点在设定的时间段内有数据存在！");
    EXPECT_FALSE(window.timerPending());
    window.show();
    keepScreenshot(&window, QStringLiteral("report_window.png"));

    // A date chosen in the dialog refreshes the list.
    window.chooseDate = [](int index, const QDate&) {
        return index == 0 ? QDate(2026, 3, 11) : QDate();
    };
    // The click calls chooseDate with index 0. Returning 03-11 moves the start past the 03-10
    // readings, so only the header remains and the "no data" text is shown.
    QTest::mouseClick(window.Label1(0), Qt::LeftButton);
    EXPECT_EQ(window.Label1(0)->text(), "2026-03-11");
    EXPECT_EQ(window.List1()->count(), 1);
    EXPECT_EQ(window.Text1()->toPlainText(), "该站点在设定的时间段内尚无数据！");
}

TEST_F(ReportWindows, AllStationsExportWritesTheWorkbookAndShowsEachPerMille)
{
    // The last argument true opens the window on the all-stations entry; titleStation reads 999
    // afterwards.
    FrmTemperatureReport window(clock, home.context(), table, true);
    EXPECT_EQ(window.Combo1()->currentText(), "999所有站点");
    window.messageBox = [this](const QString& text, const QString& title) {
        messages << title + text;
    };
    QString proposed;
    const QString chosen = home.path(QStringLiteral("报表/月报"));
    // The proposed path is the default name in the 报表 folder. The name returned here has no
    // extension, and the window appends ".xlsx" before writing and opening.
    window.chooseSaveFile = [&](const QString& title, const QString& path, const QString&) {
        EXPECT_EQ(title, "输出数据到Excel文件：");
        proposed = path;
        return chosen;
    };
    QStringList opened;
    window.openFile = [&](const QString& path) {
        opened << path;
        // A false return stands for "no program could open it"; the window then shows the
        // Excel-missing message checked below.
        return false; // no spreadsheet program
    };
    QStringList progress;
    // Checked at the moment of emission: Text2 is visible and shows the same text. After the
    // export it is hidden and reset to "请稍等...".
    QObject::connect(&window, &FrmTemperatureReport::progressShown, [&](const QString& text) {
        EXPECT_TRUE(window.Text2()->isVisibleTo(&window));
        EXPECT_EQ(window.Text2()->text(), text);
        progress << text;
    });
    window.Data2ExcelTab();
    EXPECT_EQ(proposed, home.path(QStringLiteral("报表/测温数据报表.xlsx")));
    EXPECT_EQ(opened, QStringList{chosen + QStringLiteral(".xlsx")});
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".xlsx")));
    // Five per-mille steps, 200 apart, ending at 1000.
    EXPECT_EQ(progress,
              (QStringList{"进度：200‰", "进度：400‰", "进度：600‰", "进度：800‰", "进度：1000‰"}));
    EXPECT_EQ(messages, QStringList{"提示：您的系统中没有安装Ms Excel软件，输出被中断！"});
    EXPECT_FALSE(window.Text2()->isVisible());
    EXPECT_EQ(window.Text2()->text(), "请稍等...");
    EXPECT_EQ(window.titleStation(), 999);
}

TEST_F(ReportWindows, CancellingTheExportKeepsTheOldFileAndClosingWaitsForIt)
{
    FrmTemperatureReport window(clock, home.context(), table, true);
    window.show();
    // A file with the content "old" already exists at the path chosen below; a cancelled or
    // interrupted export must leave it unchanged.
    home.writeFile(QStringLiteral("old.xlsx"), "old");
    window.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        return home.path(QStringLiteral("old.xlsx"));
    };
    bool opened = false;
    window.openFile = [&](const QString&) { return opened = true; };
    // The user presses "取消输出" while the export runs.
    clock.post([&] {
        // The posted callback runs while Data2ExcelTab is still running, so it sees the export
        // state: the cancel button visible and the export button disabled.
        EXPECT_TRUE(window.cancelButton()->isVisible());
        EXPECT_FALSE(window.Cmd2ExcelTab()->isEnabled());
        window.cancelButton()->click();
    });
    // Returns only after the cancel is handled; openFile is never called, and both buttons are
    // back in their idle state.
    window.Data2ExcelTab();
    EXPECT_FALSE(opened);
    EXPECT_EQ(home.readFile(QStringLiteral("old.xlsx")), "old");
    EXPECT_EQ(window.Text1()->toPlainText(), "输出已取消，未生成文件。");
    EXPECT_TRUE(window.Cmd2ExcelTab()->isEnabled());
    EXPECT_FALSE(window.cancelButton()->isVisible());

    // Closing the window during an export stops it first.
    clock.post([&] { EXPECT_FALSE(window.close()); });
    // window.close() called during this second export returns false, yet once Data2ExcelTab
    // returns the window is hidden and old.xlsx still reads "old".
    window.Data2ExcelTab();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(home.readFile(QStringLiteral("old.xlsx")), "old");
}

TEST_F(ReportWindows, TextExportWritesGbkAndNoDataExportSaysSo)
{
    FrmTemperatureReport window(clock, home.context(), table, false);
    window.messageBox = [this](const QString& text, const QString& title) {
        messages << title + text;
    };
    // Lets the one-second fill run before exporting, so the text export has rows to write.
    clock.advance(1000);
    QString opened;
    window.openFile = [&](const QString& path) {
        opened = path;
        return true;
    };
    window.chooseSaveFile = [&](const QString& title, const QString& proposed, const QString&) {
        EXPECT_EQ(title, "输出数据到文本文件：");
        EXPECT_EQ(proposed, home.path(QStringLiteral("outdat.txt")));
        return proposed;
    };
    window.CmdPrn()->click();
    EXPECT_EQ(opened, home.path(QStringLiteral("outdat.txt")));
    const QByteArray bytes = home.readFile(QStringLiteral("outdat.txt"));
    // The file begins with 25 spaces and then the station label "03#".
    EXPECT_TRUE(bytes.startsWith(QByteArray(25, ' ') + "03#"));
    // Seven CRLF line ends in the written text.
    EXPECT_EQ(bytes.count("\r\n"), 2 + 5);

    // A folder that does not exist is named in a message; nothing is opened.
    opened.clear();
    // The folder does not exist: the message names the path, and openFile is not called.
    window.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        return home.path(QStringLiteral("gone/out.txt"));
    };
    window.CmdPrn()->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("gone/out.txt")));

    // Station 8 has no readings, so the Excel export stops with the "no data" message and writes
    // no file.
    window.setStationText(QStringLiteral("8#"));
    window.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        return home.path(QStringLiteral("none.xlsx"));
    };
    window.Data2ExcelTab();
    EXPECT_EQ(messages.last(), "提示：该站点在设定的时间段内尚无数据！");
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("none.xlsx"))));
}

TEST_F(ReportWindows, DailyRateWindowHasNoExportAndListsTwentyDays)
{
    // Unlike the temperature report, this window has no export group and no Text1, and its combo
    // has three entries with no 999 all-stations entry.
    FrmDailyRate window(clock, home.context(), table);
    EXPECT_EQ(window.windowTitle(), "每日【降温/升温】速率表：");
    EXPECT_FALSE(window.outputGroup()->isVisibleTo(&window));
    EXPECT_FALSE(window.Text1()->isVisibleTo(&window));
    EXPECT_EQ(window.Combo1()->count(), 3);
    EXPECT_EQ(window.Combo1()->currentText(), "3");
    clock.advance(1000);
    // 21 items are the header plus 20 day lines. Item 10 is 03-10, station 3's reading day, shown
    // with "-----" in all eight columns.
    ASSERT_EQ(window.List1()->count(), 21);
    EXPECT_EQ(window.List1()->item(0)->text(), report_texts::rateHeader());
    EXPECT_EQ(window.List1()->item(10)->text(), QStringLiteral("  2026-03-10       03    ") +
                                                    QStringLiteral("    -----").repeated(8));
    window.show();
    keepScreenshot(&window, QStringLiteral("rate_window.png"));
}

TEST_F(ReportWindows, DateDialogGivesADateOnlyThroughOk)
{
    // Index 1 selects the end-date texts; Label1 shows the initial date as yyyy/M/d.
    DateDialog dialog(1, QDate(2026, 3, 5));
    EXPECT_EQ(dialog.windowTitle(), "图形结束日期设定：");
    EXPECT_EQ(dialog.Label2()->text(), "图形结束日期设定于：");
    EXPECT_EQ(dialog.Label1()->text(), "2026/3/5");
    dialog.calendar()->setSelectedDate(QDate(2026, 3, 7));
    // Picking a date in the calendar alone does not set chosenDate; only cmdOK does.
    EXPECT_FALSE(dialog.chosenDate().isValid());
    dialog.cmdOK()->click();
    EXPECT_EQ(dialog.chosenDate(), QDate(2026, 3, 7));
}

TEST_F(ReportWindows, QuickReportNeedsTheProjectTextsThenCopiesPrintsAndShows)
{
    // Supplies the pop-up text per slot: slot 1 gets four readings and every other slot gets two.
    auto shown = [](int slot) {
        return slot == 1
                   ? QStringLiteral("30\r\n28\r\n27\r\n26\r\n------\r\n------\r\n------\r\n------")
                   : QStringLiteral(
                         "20\r\n21\r\n------\r\n------\r\n------\r\n------\r\n------\r\n------");
    };
    FrmQuickReport dialog(clock, home.context(), table, shown);
    dialog.messageBox = [this](const QString& text, const QString& title) {
        messages << title + text;
    };
    EXPECT_EQ(dialog.windowTitle(), "大体积混凝土温度监测速报");
    // Copying before the three project texts are filled only shows the message.
    dialog.copyButton()->click();
    EXPECT_EQ(messages, QStringList{"提示：需要填写基本信息。"});

    dialog.Text1(0)->setText(QStringLiteral("一号桥承台"));
    dialog.Text1(1)->setText(QStringLiteral("某某检测公司"));
    dialog.Text1(2)->setText(QStringLiteral("张三"));
    // Clicking Image1 stores the project texts; the staff name is read back from the home context.
    dialog.Image1()->click();
    EXPECT_EQ(readProjectInfo(home.context()).staff, "张三");

    // The clipboard is cleared so the image read next can only come from this copy.
    QGuiApplication::clipboard()->clear();
    dialog.copyButton()->click();
    EXPECT_EQ(messages.last(), "提示：复制完成！");
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 400);
    // Not blank: the grid and the texts are drawn in black.
    EXPECT_NE(picture.pixelColor(picture.width() / 2, picture.height() / 2 + 1), QColor());
    // Counts pixels with a gray level below 128; more than 1000 of them shows that the grid and
    // texts were drawn.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000);
    picture.save(home.path(QStringLiteral("quick.png")));
    // When CORVEXA_SCREENSHOTS is set, the picture is also kept in that folder.
    if (!qEnvironmentVariable("CORVEXA_SCREENSHOTS").isEmpty())
        picture.save(qEnvironmentVariable("CORVEXA_SCREENSHOTS") +
                     QStringLiteral("/quick_report_picture.png"));

    const QString pdf = home.path(QStringLiteral("quick.pdf"));
    // The hook sends the output to a PDF file and returns true to accept; the file must then start
    // with "%PDF-".
    dialog.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    dialog.printButton()->click();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");

    QString opened;
    dialog.openFile = [&](const QString& path) {
        opened = path;
        return true;
    };
    // The preview file is written at previewPath and handed to openFile; more than 1000 bytes
    // means it has content.
    dialog.previewButton()->click();
    EXPECT_EQ(opened, dialog.previewPath());
    EXPECT_TRUE(QFileInfo(dialog.previewPath()).size() > 1000);
    // "Show" and "show" both show it; without a program to open it, the user is told.
    dialog.openFile = [](const QString&) { return false; };
    // Lowercase "show" takes the same path as the preview button; openFile returning false gives
    // the Excel-missing message.
    dialog.BuildQuickReport(QStringLiteral("show"));
    EXPECT_EQ(messages.last(), "提示：您的系统中没有安装Ms Excel软件，输出被中断！");
    dialog.show();
    keepScreenshot(&dialog, QStringLiteral("quick_report_dialog.png"));
}

} // namespace
