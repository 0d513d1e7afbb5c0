/*
 * Drives the data maintenance window and the backup retrieval window on a fixture site with two
 * stations, swapping their message, prompt, question and file dialogs for lambdas that record what
 * they are asked. The fixture starts a site whose single collector serves station 7, while the
 * station list also names station 12 with another collector id. Each test presses buttons and
 * checks the captions, list contents, messages and stop/start counts the windows produce. The last
 * test presses every maintenance button in order on one window, so each press sees the files and
 * rows the earlier presses left.
 */
#include "acquisition/acquisition_fixture.h"

#include "backup/backup_retrieval_window.h"
#include "backup/backup_texts.h"
#include "shell/screenshots.h"
#include "storage/data_maintenance_window.h"
#include "storage/maintenance_texts.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <deque>

namespace {

class WindowsTest : public AcquisitionFixture {
protected:
    // The base SetUp runs first; then one collector with id 1234 is started on the bus, and the
    // station list names both stations even though only 1234 is on the bus.
    void SetUp() override
    {
        AcquisitionFixture::SetUp();
        BusConfig bus;
        CollectorConfig c;
        c.id = "1234";
        c.layout = 55;
        c.fixedC = {20, 21, 22, 23, 24, 25, 26, 27};
        bus.collectors = {c};
        startSite(bus);
        setStations({record(7, "1234"), record(12, "0034")});
    }
};

TEST_F(WindowsTest, MaintenanceWindowShowsItsFramesAndGuardsTheDeletion)
{
    namespace T = maintenance_texts;
    int stops = 0, starts = 0;
    // The two counting lambdas are the window's stop and start hooks; the test checks their counts
    // after the compact button.
    FrmDataMaintenance window(
        home.context(), {record(7, "1234"), record(12, "0034")}, [this] { return clock.now(); },
        [&] { ++stops; }, [&] { ++starts; });
    QStringList messages, prompts;
    window.messageBox = [&](const QString& text, const QString& title) {
        messages << title + "|" + text;
    };
    // Every password prompt is declined by returning nullopt, so the station deletion must end
    // with the wrong-password message.
    window.inputBox = [&](const QString& prompt) -> std::optional<QString> {
        prompts << prompt;
        return std::nullopt;
    };
    window.show();
    keepScreenshot(&window, "frm_data_maintenance.png");

    EXPECT_EQ(window.windowTitle(), "数据维护");
    EXPECT_EQ(window.objectName(), "frm数据维护");
    for (const QString& caption :
         {T::backupReadings(), T::backupSettings(), T::mergeReadings(), T::restoreSettings(),
          T::deleteStation(), T::deleteAll(), T::tidy(), T::compact(), T::quit()})
        EXPECT_NE(window.button(caption), nullptr) << caption.toStdString();
    QStringList items;
    for (int i = 0; i < window.stationList()->count(); ++i)
        items << window.stationList()->itemText(i);
    // Index 0 is a placeholder entry, so station 7 sits at index 1 and station 12 at index 2.
    EXPECT_EQ(items, (QStringList{"请选择", "7", "12"}));

    // With the placeholder selected, the window refuses before prompting: it shows one message
    // with an empty title and opens no prompt.
    window.button(T::deleteStation())->click();
    EXPECT_EQ(messages, QStringList{"|请选择站点！"});
    EXPECT_TRUE(prompts.isEmpty());

    window.stationList()->setCurrentIndex(1);
    window.button(T::deleteStation())->click();
    EXPECT_EQ(prompts, QStringList{T::passwordPrompt()});
    EXPECT_EQ(messages.last(), "|" + T::wrongPassword());

    // Compacting pauses acquisition once and resumes it once, and ends with a titled message that
    // counts the rows before compaction. It also leaves the progress bar hidden and the button
    // enabled again.
    window.button(T::compact())->click();
    EXPECT_TRUE(messages.last().startsWith("提示：|数据库压缩前共")) << messages.last().toStdString();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(window.progressBar()->isVisible());
    EXPECT_TRUE(window.button(T::compact())->isEnabled());
}

TEST_F(WindowsTest, RetrievalWindowMarksStoredSlotsAndFillsTheMissingOnes)
{
    namespace T = backup_texts;
    // 2026-03-02 08:00: today lists 00:00 .. 07:30 (16 slots).
    MeasurementStore store(home.context());
    // Slots 0, 1 and 5 each get a row 5 minutes into their half hour; for example, slot 5 gives
    // hour 5/2 = 2 and minute (5%2)*30+5 = 35, which falls in the 02:30 slot.
    for (int slot : {0, 1, 5})
        store.insert(measurementRowAt(QDateTime(clock.now().date(), QTime(slot / 2, (slot % 2) * 30 + 5)),
                                      "1234", "7", {"20", "20", "20", "20", "20", "20", "20", "20"}));
    // Index 1 of the fixture stations is opened; the title and combo below show that it is station
    // 7 on collector 1234.
    const BackupOpening opening = openBackupRetrieval(stations, 1);
    ASSERT_TRUE(opening.ok());
    FrmGetBakFromCjqByDt window(acquisition->context(), acquisition->scheduler(), opening, false);
    window.show();

    EXPECT_EQ(window.windowTitle(), "从采集器中获取备份数据：站点编号7，采集器硬件ID：1234");
    EXPECT_EQ(window.Combo2()->currentText(), "7#");
    EXPECT_EQ(window.TxtCjqId()->text(), "1234");
    EXPECT_TRUE(window.TxtCjqId()->isReadOnly());
    EXPECT_EQ(window.Combo1()->count(), 32);
    EXPECT_EQ(window.Combo1()->currentText(), "2026年03月02日");
    // At 08:00 the list holds the 16 half-hour slots that have ended, 00:00 to 07:30. Only stored
    // slots carry the mark, so item 2 (01:00) has none.
    ASSERT_EQ(window.List1()->count(), 16);
    EXPECT_EQ(window.List1()->item(0)->text(), "00时00分～00时30分" + T::storedMark());
    EXPECT_EQ(window.List1()->item(2)->text(), "01时00分～01时30分");
    EXPECT_FALSE(window.Label2()->isVisible());
    EXPECT_FALSE(window.Label3()->isVisible());

    auto ticked = [&] {
        QList<int> rows;
        for (int r = 0; r < window.List1()->count(); ++r) {
            if (window.List1()->item(r)->checkState() == Qt::Checked)
                rows << r;
        }
        return rows;
    };
    // The tick-all, tick-none and invert buttons are tested in turn; after ticking only row 3,
    // inverting ticks the other 15 rows.
    window.button(T::tickAll())->click();
    EXPECT_EQ(ticked().size(), 16);
    window.button(T::tickNone())->click();
    EXPECT_TRUE(ticked().isEmpty());
    window.List1()->item(3)->setCheckState(Qt::Checked);
    window.button(T::invertTicks())->click();
    EXPECT_EQ(ticked().size(), 15);
    EXPECT_FALSE(ticked().contains(3));
    // Tick-missing replaces the ticks with exactly the slots lacking a stored row: all but 0, 1
    // and 5, which is 13 rows.
    window.button(T::tickMissing())->click();
    QList<int> missing;
    for (int r = 0; r < 16; ++r) {
        if (r != 0 && r != 1 && r != 5)
            missing << r;
    }
    EXPECT_EQ(ticked(), missing);
    keepScreenshot(&window, "frm_getbak_before_run.png");

    // Running fetches the ticked slots from the collector. Afterwards all 16 slots are stored and
    // the store holds 16 rows for station 7 on that date, which is the 3 existing rows plus the 13
    // filled ones.
    window.button(T::run())->click();
    keepScreenshot(&window, "frm_getbak_after_run.png");
    EXPECT_TRUE(window.Label2()->isVisible());
    EXPECT_EQ(window.Label2()->text(), "执行完毕。校验正确。");
    EXPECT_FALSE(window.Label3()->isVisible());
    for (int r = 0; r < 16; ++r)
        EXPECT_TRUE(window.slotStored(r)) << r;
    EXPECT_EQ(store.stationRowsOn(7, clock.now().date()).size(), 16u);

    // Another station: its own collector ID, its own marks.
    window.Combo2()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // window's station-change handler.
    emit window.Combo2()->activated(1);
    EXPECT_EQ(window.TxtCjqId()->text(), "0034");
    EXPECT_FALSE(window.slotStored(0));
}

// Every button of the maintenance window pressed once, as an operator would,
// with the message each one ends with (kept as pictures when asked).
TEST_F(WindowsTest, EveryMaintenanceButtonEndsWithItsMessage)
{
    namespace T = maintenance_texts;
    // One row per station gives the later merge and deletions something to count and remove.
    MeasurementStore(home.context())
        .insert({measurementRowAt(clock.now(), "1234", "7", {"20", "E1", "---"}),
                 measurementRowAt(clock.now(), "0034", "12", {"21"})});
    // The two settings files give the settings backup something to copy; at the end, b.ini must
    // hold exactly the add_setting contents.
    home.writeFile("AppSetting.ini", "[设置]\r\n");
    home.writeFile("add_setting.ini", "[x]\r\n");
    QDir().mkpath(home.path("out"));
    int stops = 0, starts = 0;
    FrmDataMaintenance window(
        home.context(), {record(7, "1234"), record(12, "0034")}, [this] { return clock.now(); },
        [&] { ++stops; }, [&] { ++starts; });
    std::deque<QString> files;
    // File dialogs hand out the queued paths in order, then an empty string once the queue is
    // empty.
    window.fileDialog = [&](bool, const QString&, const QString&, const QString&) {
        const QString f = files.empty() ? QString() : files.front();
        if (!files.empty())
            files.pop_front();
        return f;
    };
    // Every question is answered Yes and every prompt gets the same fixed text, so each step goes
    // on to its end.
    window.question = [](const QString&, bool) { return MaintenanceHost::Answer::Yes; };
    window.inputBox = [](const QString&) { return std::optional<QString>("pirlax"); };
    QStringList messages;
    // Each message is also shown as a real message box so that a numbered screenshot of it can be
    // kept.
    window.messageBox = [&](const QString& text, const QString& title) {
        messages << text;
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &window);
        keepScreenshot(&box, QStringLiteral("maintenance_message_%1.png").arg(messages.size()));
    };
    window.show();

    const QString saved = home.path("out/readings.mdb");
    const QString dataBak = home.path("dataBAK/");
    // The presses run in this order on one window. The readings backup writes the file that the
    // merge later reads back. The settings backup takes three paths: the settings file, then the
    // two ini files. The restore and the two deletions leave safety copies in dataBAK named from
    // the fixture clock, and the second deletion's copy carries a _2 suffix. The compact message
    // varies, so only its start is checked.
    const struct {
        QString button;
        std::vector<QString> files;
        QString message;
    } presses[] = {
        {T::backupReadings(), {saved}, T::done()},
        {T::backupSettings(),
         {home.path("out/s.mdb"), home.path("out/a.ini"), home.path("out/b.ini")},
         T::done()},
        {T::mergeReadings(), {saved}, T::done() + "\r\n" + T::mergeCounts(0, 2)},
        {T::restoreSettings(), {home.path("out/s.mdb")},
         T::done() + "\r\n" + T::safetyCopyNote(dataBak + "setting2K_20260302080000.mdb")},
        {T::deleteStation(), {}, T::done() + "\r\n" + T::safetyCopyNote(dataBak + "砼温记录2K_20260302080000.mdb")},
        {T::deleteAll(), {}, T::done() + "\r\n" + T::safetyCopyNote(dataBak + "砼温记录2K_20260302080000_2.mdb")},
        {T::tidy(), {}, T::done()},
        {T::compact(), {}, ""},
    };
    // Station 12 at index 2 is the one the station deletion removes.
    window.stationList()->setCurrentIndex(2); // station 12
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button.toStdString());
        files.assign(p.files.begin(), p.files.end());
        const int before = int(messages.size());
        window.button(p.button)->click();
        // Each press must end with exactly one message.
        ASSERT_EQ(messages.size(), before + 1);
        if (p.message.isEmpty())
            EXPECT_TRUE(messages.last().startsWith("数据库压缩前共")) << messages.last().toStdString();
        else
            EXPECT_EQ(messages.last(), p.message);
        // After every press, acquisition has been paused at least once in all and resumed exactly
        // as often.
        EXPECT_GT(stops, 0);
        EXPECT_EQ(stops, starts);
    }
    // After the station deletion and the delete-all, the store holds no rows.
    EXPECT_EQ(MeasurementStore(home.context()).rowCount(), 0);
    EXPECT_EQ(home.readFile("out/b.ini"), "[x]\r\n");
}

} // namespace
