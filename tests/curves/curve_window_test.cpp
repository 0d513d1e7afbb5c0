/*
 * Drives the curve window through its fixture. Readings are stored per station at half-hour steps,
 * and the window is opened with hooks for questions, messages, the date dialog, the printer dialog
 * and the save dialog. A virtual clock is advanced to fire the window's timers. Each test writes
 * the date labels and zoom text directly and clicks buttons by object name. It then checks the
 * labels, the drawn geometry, the scroll bar and the picture offset in twips, at 15 twips per
 * pixel. Every question and message is recorded as "title|text", and each question is answered
 * with the `answer` field.
 */
#include "curve_fixture.h"

#include "common/virtual_clock.h"
#include "config/station_table.h"
#include "reports/date_dialog.h"
#include "reports/curve_surface_window.h"
#include "reports/curve_window.h"
#include "shell/screenshots.h"
#include "shell/show_msg_window.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

namespace {

// Pages of a PDF file: its page objects.
int pdfPages(const QString& path)
{
    // Gives -1 when the file cannot be opened, so a missing PDF fails the page check rather than
    // counting as zero pages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so compressed streams in the PDF cannot break the
    // conversion.
    const QString text = QString::fromLatin1(file.readAll());
    // The negative lookahead skips "/Pages" tree nodes, so only leaf page objects are counted.
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

class CurveWindowTest : public CurveFixture {
protected:
    void SetUp() override
    {
        CurveFixture::SetUp();
        // Station 5 and station 9, so the window's station list holds two entries.
        stations.append(*StationRecord::parse("5;1001;1500;1500;;11111111;1"));
        stations.append(*StationRecord::parse("9;1002;3000;1500;;11111111;1"));
    }
    // Only the window is destroyed here, at the end of each test.
    void TearDown() override { window.reset(); }

    // Readings of a station (5 unless said) every half hour from `first` to `last` (days).
    void storeDays(const QDate& first, const QDate& last, int station = 5)
    {
        std::vector<MeasurementRow> rows;
        // The first day starts at 00:30 and later days at 00:00, 1800 s apart, so the last row is
        // 23:30 of `last`: 47 rows on the first day and 48 on each later one.
        for (QDateTime t(first, QTime(0, 30)); t.date() <= last; t = t.addSecs(1800)) {
            std::array<QString, 8> values;
            // All eight values are the same, because these tests check dates and positions only.
            values.fill(QStringLiteral("25.5"));
            rows.push_back(measurementRowAt(t, "1001", QString::number(station), values));
        }
        // One insert for the whole range; a failed insert ends the test.
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));
    }

    void open(int station = 5)
    {
        window = std::make_unique<CurveWindow>(clock, home.context(), stations, station);
        // Questions never reach a dialog: they are logged and answered with `answer`, so a test
        // can say no by setting that field first.
        window->ask = [this](const QString& text, const QString& title) {
            questions << title + '|' + text;
            return answer;
        };
        window->message = [this](const QString& text, const QString& title) {
            messages << title + '|' + text;
        };
        window->resize(1200, 800); // the chart frame: 18000 twips
        window->show();
    }
    void setDates(const char* start, const char* end, const char* zoom = "100")
    {
        // Only the texts change; nothing is redrawn until a button such as Cmd_刷新 is clicked.
        window->Label1(0)->setText(QString::fromUtf8(start));
        window->Label1(1)->setText(QString::fromUtf8(end));
        window->Combo2()->setCurrentText(QString::fromUtf8(zoom));
    }
    void click(const char* name) { window->button(QString::fromUtf8(name))->click(); }
    // Needs a chart, which exists only after the first timed draw.
    const CurveGeometry& drawn() const { return window->chart()->geometry(); }

    // Fixed at 2026-03-02 08:00, so "today" in every expected date below is 2026-03-02.
    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    StationTable stations;
    std::unique_ptr<CurveWindow> window;
    QStringList questions;
    QStringList messages;
    bool answer = true;
};

TEST_F(CurveWindowTest, OpensOnTheLastTenDaysAndDrawsTheStoredRangeASecondLater)
{
    storeDays(QDate(2026, 1, 5), QDate(2026, 2, 25));
    open();
    EXPECT_EQ(window->objectName(), QString::fromUtf8("frm温度曲线"));
    // Before the first timer fires, the labels span the ten days ending today and there is no
    // chart yet.
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-02-20"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-03-02"));
    EXPECT_EQ(window->Combo1()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(window->Combo1()->count(), 2);
    EXPECT_EQ(window->Combo2()->currentText(), QStringLiteral("100"));
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("操作结果：\n"));
    EXPECT_EQ(window->chart(), nullptr);
    EXPECT_EQ(window->Check2(2)->palette().color(QPalette::WindowText), QColor(0, 128, 128));

    // The first draw waits exactly 1000 ms: at 999 ms there is still no chart.
    clock.advance(999);
    EXPECT_EQ(window->chart(), nullptr);
    clock.advance(1);
    ASSERT_NE(window->chart(), nullptr);
    // The whole stored range, of which the last 31 days are drawn.
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-05"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-02-25"));
    EXPECT_EQ(window->dayCount(), 31);
    // 2026-02-25 minus 30 days gives 2026-01-26, the first of the 31 drawn days.
    EXPECT_EQ(drawn().startDate, QDate(2026, 1, 26));
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("该站点在设定的时间段内有数据存在！"));
    // One scroll step per drawn day after the first: 31 days give a maximum of 30.
    EXPECT_EQ(window->HScroll1()->maximum(), 30);
    EXPECT_EQ(window->HScroll1()->value(), 0);
    EXPECT_EQ(window->pictureLeft(), 0);
    // 31 days at zoom 100 are 78600 twips, rounded up to whole pixels: 5240.
    EXPECT_EQ(window->Picture1()->width(), (78600 + 14) / 15);
    keepScreenshot(window.get(), QStringLiteral("curve_window.png"));
}

TEST_F(CurveWindowTest, AStationWithoutReadingsKeepsTheLastThirtyDays)
{
    // Readings exist only for station 5, so station 9 finds none, and its labels become the 30
    // days ending today.
    storeDays(QDate(2026, 2, 1), QDate(2026, 2, 2));
    open(9);
    clock.advance(1000);
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-03-02"));
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("该站点在设定的时间段内尚无数据！"));
}

TEST_F(CurveWindowTest, DateRangeAndZoomEdges)
{
    storeDays(QDate(2026, 1, 1), QDate(2026, 3, 1));
    open();
    clock.advance(1000);
    const struct {
        const char* start;
        const char* end;
        const char* zoom;
        int days, zoom_used, scrollMax;
        QDate startDrawn;
    } cases[] = {
        // 40 days apart: the last 31 up to the end date.
        {"2026-01-01", "2026-02-09", "100", 31, 100, 30, QDate(2026, 1, 10)},
        // Paper fits.
        {"2026-02-01", "2026-02-01", "A4横向", 1, 199, 0, QDate(2026, 2, 1)},
        {"2026-02-01", "2026-02-03", "A4纵向", 3, 59, 0, QDate(2026, 2, 1)},
        {"2026-02-01", "2026-02-10", "A4横向", 10, 35, 0, QDate(2026, 2, 1)},
        // Zoom 0 draws at 200.
        {"2026-02-01", "2026-02-02", "0", 2, 200, 0, QDate(2026, 2, 1)},
    };
    // The cases refresh the same open window in turn, so the last case leaves the picture that the
    // centring check below measures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        setDates(c.start, c.end, c.zoom);
        click("Cmd_刷新");
        // The widths in these tests fit 4200 twips plus 24 twips per day per zoom percent: 10 days
        // at 100 give 28200, 31 give 78600, and 2 days at 200 give 13800.
        EXPECT_EQ(window->dayCount(), c.days);
        EXPECT_EQ(window->zoomUsed(), c.zoom_used);
        EXPECT_EQ(window->HScroll1()->maximum(), c.scrollMax);
        EXPECT_EQ(drawn().startDate, c.startDrawn);
        EXPECT_TRUE(window->Picture1()->isVisible());
    }
    // The last picture (13800 twips) is narrower than the frame: centred,
    // 200 twips right of the middle.
    EXPECT_EQ(window->pictureLeft(), (18000 - 13800) / 2 + 200);
    // The message window exists once these refreshes have run, but stays hidden.
    ASSERT_NE(FrmShowMsg::instance(), nullptr);
    EXPECT_FALSE(FrmShowMsg::instance()->isVisible());

    // An end before the start cannot be drawn and says so.
    setDates("2026-02-05", "2026-02-01");
    click("Cmd_刷新");
    // The chart object is kept but reports that it cannot be drawn.
    EXPECT_FALSE(window->chart()->drawable());
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("结束日期早于开始日期，无法绘图！"));
    // A zoom text with an "A" that is no paper size draws nothing.
    setDates("2026-02-01", "2026-02-02", "A5");
    // The pointer, not the picture, is compared: the same object means no new chart was made.
    const CurveChart* before = window->chart();
    click("Cmd_刷新");
    EXPECT_EQ(window->chart(), before);
}

TEST_F(CurveWindowTest, DateButtons)
{
    storeDays(QDate(2026, 1, 1), QDate(2026, 3, 1));
    open();
    clock.advance(1000);
    setDates("2026-02-10", "2026-02-20");
    // cmdMoveLeft and cmdMoveright shift both dates by the span between them, 10 days here, and
    // only change the labels.
    click("cmdMoveLeft");
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-02-10"));
    click("Cmd_刷新");
    EXPECT_EQ(drawn().startDate, QDate(2026, 1, 31));
    EXPECT_EQ(drawn().endDate, QDate(2026, 2, 10));
    click("cmdMoveright");
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-02-10"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-02-20"));
    // cmdToday sets the 30 days ending on the clock date without drawing.
    click("cmdToday");
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-03-02"));
    EXPECT_EQ(drawn().endDate, QDate(2026, 2, 10)); // no redraw
    // cmdMove2Start takes the first and last stored day, 2026-01-01 to 2026-03-01, and the drawing
    // follows it.
    click("cmdMove2Start");
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-03-01"));

    // "|<" keeps to the station the window opened for; the list chooses
    // what is drawn.
    storeDays(QDate(2026, 2, 3), QDate(2026, 2, 4), 9);
    window->Combo1()->setCurrentText(QStringLiteral("9"));
    click("cmdMove2Start");
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(drawn().station, 9);
}

TEST_F(CurveWindowTest, ScrollDragAndEnds)
{
    storeDays(QDate(2026, 1, 1), QDate(2026, 2, 20));
    open();
    clock.advance(1000);
    setDates("2026-01-22", "2026-02-21"); // 31 days, 78600 twips at zoom 100
    // Cmd2R goes to the right end: scroll value 30, and the picture's left edge is the frame width
    // minus the picture width, −60600 twips.
    click("Cmd2R");
    EXPECT_EQ(window->HScroll1()->value(), 30);
    EXPECT_EQ(window->pictureLeft(), 18000 - 78600);
    // Pixels are twips divided by 15: −60600 / 15 = −4040.
    EXPECT_EQ(window->Picture1()->x(), (18000 - 78600) / 15);
    click("Cmd2L");
    EXPECT_EQ(window->HScroll1()->value(), 0);
    EXPECT_EQ(window->pictureLeft(), 0);
    // Each scroll step moves the picture 2535 twips, so value 2 gives −5070.
    window->HScroll1()->setValue(2);
    EXPECT_EQ(window->pictureLeft(), -5070);
    // Dragging 200 pixels to the left, then far to the right.
    QTest::mousePress(window->Picture1(), Qt::LeftButton, {}, QPoint(500, 100));
    QTest::mouseRelease(window->Picture1(), Qt::LeftButton, {}, QPoint(300, 100));
    // 200 pixels at 15 twips each make 3000 twips.
    EXPECT_EQ(window->pictureLeft(), -5070 - 3000);
    window->dragPicture(0, 2000);
    // A drag past the left end stops at 0.
    EXPECT_EQ(window->pictureLeft(), 0);
    // The right button does not drag; the cursor shows the dragging hand
    // only while a button is down.
    QTest::mousePress(window->Picture1(), Qt::RightButton, {}, QPoint(500, 100));
    EXPECT_EQ(window->Picture1()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(window->Picture1(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(window->pictureLeft(), 0);
    EXPECT_EQ(window->Picture1()->cursor().shape(), Qt::OpenHandCursor);

    // Refreshing puts the last reading in the middle, as far as the picture
    // reaches.
    click("Cmd_刷新");
    const CurveMarks& marks = curveMarks();
    // Cells are half hours of 50 twips, counted from 00:00 of the first drawn day, 2026-01-22: 29
    // days × 48 + 47 = 1439.
    EXPECT_EQ(marks.lastReadingX, 4000 + 50 * 1439); // 2026-02-20 23:30, cell 1439
    EXPECT_EQ(window->HScroll1()->value(), 29);
    // −29 × 2535 = −73515 lies past the right end, so the picture stops at 18000 − 78600 = −60600.
    EXPECT_EQ(window->pictureLeft(), std::max(-29 * 2535, 18000 - 78600));
}

TEST_F(CurveWindowTest, TimedRefreshOnlyWhenTicked)
{
    storeDays(QDate(2026, 2, 1), QDate(2026, 3, 1));
    open();
    clock.advance(1000);
    setDates("2026-02-10", "2026-02-20");
    click("Cmd_刷新");
    const CurveChart* before = window->chart();
    // With Check1 unticked, a whole minute passes without a redraw.
    clock.advance(60000);
    EXPECT_EQ(window->chart(), before);
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-02-10"));
    window->Check1()->setChecked(true);
    clock.advance(60000);
    EXPECT_NE(window->chart(), before);
    // The timed refresh resets the labels to the 30 days ending today before it draws.
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(drawn().endDate, QDate(2026, 3, 2));
}

TEST_F(CurveWindowTest, DateDialogSetsTheLabelAndRedraws)
{
    storeDays(QDate(2026, 2, 1), QDate(2026, 3, 1));
    open();
    clock.advance(1000);
    setDates("2026-02-10", "2026-02-20");
    QStringList seen;
    bool accept = true;
    // Replaces the modal run of the dialog. It records what the dialog shows, moves the selection
    // three days on, and returns `accept` as the dialog's result.
    window->runDateDialog = [&](DateDialog& dialog) {
        seen << dialog.windowTitle() << dialog.Label2()->text()
             << dialog.calendar()->selectedDate().toString(Qt::ISODate);
        const QDate day = dialog.calendar()->selectedDate().addDays(3);
        dialog.calendar()->setSelectedDate(day);
        // The dialog's own label follows the clicked signal, so the signal is emitted by hand
        // after the selection is set.
        emit dialog.calendar()->clicked(day);
        seen << dialog.Label1()->text();
        dialog.show();
        keepScreenshot(&dialog, QStringLiteral("curve_date_dialog.png"));
        return accept;
    };
    // A left click on a date label opens the dialog for that label, starting from the label's
    // date.
    QTest::mouseClick(window->Label1(1), Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{"图形结束日期设定：", "图形结束日期设定于：", "2026-02-20",
                                 "2026-02-23"}));
    EXPECT_EQ(window->Label1(1)->text(), QStringLiteral("2026-02-23"));
    EXPECT_EQ(drawn().endDate, QDate(2026, 2, 23));

    seen.clear();
    accept = false;
    // The dialog is rejected this time: the label keeps its date, yet the window still redraws.
    QTest::mouseClick(window->Label1(0), Qt::LeftButton);
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"图形开始日期设定：", "图形开始日期设定于："}));
    EXPECT_EQ(window->Label1(0)->text(), QStringLiteral("2026-02-10"));
    EXPECT_EQ(drawn().startDate, QDate(2026, 2, 10)); // redrawn all the same
}

class CurvePrintTest : public CurveWindowTest {
protected:
    void SetUp() override
    {
        CurveWindowTest::SetUp();
        storeDays(QDate(2026, 2, 1), QDate(2026, 3, 1));
        open();
        clock.advance(1000);
        setDates("2026-02-01", "2026-02-10"); // 10 days at zoom 100: 28200 twips
        click("Cmd_刷新");
        // The page counts below depend on this width, so a different width stops the print tests
        // here.
        ASSERT_EQ(window->chart()->surfaceWidth(), 28200);
        pdf = home.path("curve.pdf");
        // Replaces the printer dialog. Each call is counted, the output is sent to the PDF file in
        // A4 landscape, and `chosen` gives the dialog's OK or Cancel.
        window->choosePrinter = [this](QPrinter& printer) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape); // 16838 twips across
            return chosen;
        };
    }
    QString pdf;
    int dialogs = 0;
    bool chosen = true;
};

TEST_F(CurvePrintTest, PagesAtFullAndHalfWidth)
{
    const struct {
        const char* button;
        int pages;
    } cases[] = {{"CmdPrn", 3}, {"cmdPrnHalf", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QFile::remove(pdf);
        questions.clear();
        click(c.button);
        // The page count is asked about before anything is printed, and the default yes lets the
        // PDF be written.
        EXPECT_EQ(questions, QStringList{QStringLiteral("提示：|当前图形需%1页纸，纸张的大小和方向可通过"
                                                        "打印机属性设置,打印吗？")
                                             .arg(c.pages)});
        EXPECT_EQ(pdfPages(pdf), c.pages);
        // Kept for looking at, like the screenshots.
        if (const QString folder = qEnvironmentVariable("CORVEXA_SCREENSHOTS"); !folder.isEmpty())
            QFile::copy(pdf, folder + QStringLiteral("/curve_%1.pdf").arg(c.button));
    }
    // No failure message was shown for either button.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CurvePrintTest, CancelNoAndFailure)
{
    chosen = false;
    // Cancelling the printer dialog ends the print before any question.
    click("CmdPrn");
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(questions.isEmpty());
    chosen = true;
    answer = false;
    // Answering no to the question leaves no file and shows no message.
    click("CmdPrn");
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.isEmpty());

    answer = true;
    // Printing into a folder that does not exist fails and is reported in one message.
    pdf = home.path("no such folder/curve.pdf");
    click("CmdPrn");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("提示：|打印失败："))) << messages[0].toStdString();
}

TEST_F(CurvePrintTest, PictureFiles)
{
    QStringList offered;
    QStringList answers;
    // Replaces the save dialog. It records the offered filter and returns the next answer, or an
    // empty path once the answers run out. An answer ending in "|png" also switches the filter to
    // PNG and has those four characters cut off.
    window->chooseFile = [&](QString* filter) {
        offered << *filter;
        if (answers.isEmpty())
            return QString();
        const QString next = answers.takeFirst();
        if (next.endsWith(QLatin1String("|png"))) {
            *filter = QStringLiteral("图形文件(*.png)");
            return next.chopped(4);
        }
        return next;
    };
    const QImage expected = window->chart()->image();

    answers = {home.path("curve.BMP")};
    click("cmd2Bmp");
    EXPECT_EQ(offered, QStringList{QStringLiteral("图形文件(*.bmp)")});
    QImage written(home.path("curve.BMP"), "BMP");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), expected.size());
    // The written file matches the chart image pixel for pixel once both are in RGB32.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(messages, QStringList{QStringLiteral("提示：|输出图片文件成功")});

    // No extension: the chosen filter's.
    answers = {home.path("wide|png")};
    click("cmd2Bmp");
    EXPECT_FALSE(QImage(home.path("wide.png"), "PNG").isNull());

    // An existing file: "no" shows the dialog again, cancelling there ends.
    const QByteArray before = home.readFile("curve.BMP");
    answer = false;
    offered.clear();
    questions.clear();
    answers = {home.path("curve.BMP")};
    click("cmd2Bmp");
    EXPECT_EQ(questions, QStringList{QStringLiteral("提示：|是否覆盖原有文件？")});
    // The first offer gets the existing path and the second gets an empty answer, which ends the
    // save.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(home.readFile("curve.BMP"), before);

    messages.clear();
    // Saving into a folder that does not exist fails with one message.
    answers = {home.path("no such folder/x.bmp")};
    click("cmd2Bmp");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("提示：|输出图片文件失败："))) << messages[0].toStdString();
}

TEST_F(CurveWindowTest, OpensForTheSelectedStationOrTheFirst)
{
    // Slot 2 opens on station 9; with slot 0 the window opens on station 5, the first in the
    // table.
    stations.setSelectedSlot(2);
    std::unique_ptr<CurveWindow> selected(
        CurveWindow::open(clock, home.context(), stations, nullptr));
    EXPECT_EQ(selected->Combo1()->currentText(), QStringLiteral("9"));
    EXPECT_TRUE(selected->isMaximized());
    stations.setSelectedSlot(0);
    std::unique_ptr<CurveWindow> first(CurveWindow::open(clock, home.context(), stations, nullptr));
    EXPECT_EQ(first->Combo1()->currentText(), QStringLiteral("5"));
}

} // namespace
