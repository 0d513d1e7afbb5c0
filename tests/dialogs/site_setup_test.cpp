/*
 * End-to-end tests of site setup through the main screen. Each test prepares the ProgramFolder
 * (stations, settings, pictures), opens the window through the fixture, and replaces
 * window->runDialog with a lambda that drives each modal dialog the window opens, using the child
 * widgets' object names. In these tests the picture dialog comes first: cancelling it opens no
 * editor, and continuing leads to the layout editor. The editor in turn opens the station dialog
 * through its own runStationDialog hook. Afterwards the tests check the station table, the map,
 * stored settings and collected messages, and some rebuild the window with window.reset() and
 * open() to see what was persisted.
 */
#include "dialog_helpers.h"
#include "main_screen_fixture.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "setup/setup_texts.h"
#include "ui/dialogs/layout_canvas_window.h"
#include "ui/dialogs/picture_set_dialog.h"
#include "ui/dialogs/station_parameters_dialog.h"
#include "ui/dialogs/xt_setup_window.h"
#include "ui/main/map_canvas_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A picture of the site in the ProgramFolder.
QString writeSitePicture(const TempHome& home, const QString& name, QSize size)
{
    // RGB32 with one fill colour gives a valid picture of exactly the requested size, which the
    // tests later compare through pictureSize().
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0xE0, 0xE8, 0xD0));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value; a failed save is reported and the path is still returned.
    EXPECT_TRUE(picture.save(home.path(name)));
    return home.path(name);
}

} // namespace

// A new user on the simulator: a fresh ProgramFolder, three stations set up
// through the windows alone, the program started again, and the patrol reads
// exactly those stations with the corrections given to the first one.
TEST_F(MainScreenTest, ThreeStationsSetUpThroughTheWindowsArePatrolledWithTheirCorrections)
{
    // With no stations file the table starts empty and the window posts the hint message checked
    // next.
    open();
    ASSERT_EQ(window->stationTable().count(), 0);
    EXPECT_TRUE(messages.contains(QStringLiteral("提示：|尚无设置")));
    const std::vector<QString> ids = devices->simulatedCollectorIds();
    // Three collectors are needed, one per placed station; a fourth ID, if the simulator has one,
    // is used at the end to show unused collectors are not queried.
    ASSERT_GE(ids.size(), 3u);
    const QString site = writeSitePicture(home, QStringLiteral("site plan.png"), QSize(1600, 1100));

    // Counts accepted station dialogs; it picks the collector ID typed into each one and limits
    // the corrections to the first.
    int stationsGiven = 0;
    // Called for every modal dialog the window opens. The picture dialog is handled first; any
    // other dialog is expected to be the layout editor.
    window->runDialog = [&](QDialog& dialog) {
        if (auto* picture = qobject_cast<FrmPictureSet*>(&dialog)) {
            picture->show();
            // Replaces the file chooser: checks its title and filter, then hands back the picture
            // written above.
            picture->chooseFile = [&](const QString& title, const QString& filter) {
                EXPECT_EQ(title, QStringLiteral("图片文件名:"));
                EXPECT_TRUE(filter.contains(QStringLiteral("*.png")));
                return site;
            };
            click(picture, QStringLiteral("cmdChoose"));
            EXPECT_TRUE(picture->previewShown());
            child<QCheckBox>(picture, QStringLiteral("Check1"))->setChecked(true);
            keepScreenshot(picture, QStringLiteral("picture-dialog.png"));
            click(picture, QStringLiteral("cmdContinue"));
            return picture->result();
        }
        auto* editor = qobject_cast<FrmXtSetup*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return 0;
        editor->resize(1200, 900);
        editor->show();
        // The editor calls this for each station dialog it opens; the test expects three calls,
        // one per placed point.
        editor->runStationDialog = [&](FrmSetP& d) {
            d.show();
            // keyClicks types the ID key by key, so it passes through the field's digits-only
            // filtering as a user's typing would.
            QTest::keyClicks(child<QLineEdit>(&d, QStringLiteral("Text1_1")),
                             ids[std::size_t(stationsGiven)]);
            click(&d, QStringLiteral("cmdSelectAll"));
            click(&d, QStringLiteral("Check2"));
            if (stationsGiven == 0) {
                // The first station reads 1.5 °C too low on 1# and 0.25 too high on 8#.
                QTest::mouseClick(child<QLabel>(&d, QStringLiteral("LabelMore")), Qt::LeftButton);
                child<QLineEdit>(&d, QStringLiteral("Text2_0"))->setText(QStringLiteral("+1.5"));
                child<QLineEdit>(&d, QStringLiteral("Text2_7"))->setText(QStringLiteral("-0.25"));
                click(&d, QStringLiteral("cmdSaveAdjust"));
            }
            click(&d, QStringLiteral("cmdOK_0"));
            EXPECT_EQ(d.result(), QDialog::Accepted);
            ++stationsGiven;
        };
        LayoutCanvas* canvas = editor->canvas();
        EXPECT_EQ(canvas->pictureSize(), QSize(1600, 1100));
        // For each point, Option1_0 starts a new label and pendingLabel() gives its number. The
        // label is moved to the point, then clicked at its own centre.
        for (const QPoint at : {QPoint(200, 150), QPoint(500, 300), QPoint(800, 450)}) {
            click(editor, QStringLiteral("Option1_0"));
            const int label = editor->model().pendingLabel();
            moveTo(canvas, at);
            leftClickAt(canvas, canvas->labelRect(label).center());
        }
        keepScreenshot(editor, QStringLiteral("layout-editor-new-site.png"));
        // Saving returns the editor's result to the window, which is expected to reload the site,
        // as the checks below show.
        click(editor, QStringLiteral("cmdSaveEnter"));
        return editor->result();
    };
    window->action(MainCommand::LayoutEditor)->trigger();
    EXPECT_EQ(stationsGiven, 3);
    // The main screen has read the site again.
    ASSERT_EQ(window->stationTable().count(), 3);
    EXPECT_EQ(window->map()->pictureSize(), QSize(1600, 1100));
    // No station number was typed in any dialog, yet the third station is captioned "3#"; the loop
    // below also expects numbers 1 to 3 in slot order.
    EXPECT_EQ(window->map()->caption(3), QStringLiteral("3#"));

    // The program is started again.
    window.reset();
    messages.clear();
    open();
    ASSERT_EQ(window->stationTable().count(), 3);
    // With stations present, reopening should post no message at all; any that appears is printed
    // on failure.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->map()->pictureSize(), QSize(1600, 1100));
    // Clearing the logs makes lastReading() reflect only the query made next.
    simulator().clearLogs();
    window->acquisition().QueryAllStations();
    for (int slot = 1; slot <= 3; ++slot) {
        const StationRecord record = *window->stationTable().record(slot);
        EXPECT_EQ(record.number(), slot);
        EXPECT_EQ(record.field(StationRecord::HardwareId), ids[std::size_t(slot - 1)]);
        const auto reading = simulator().lastReading(ids[std::size_t(slot - 1)]);
        ASSERT_TRUE(reading.has_value()) << slot;
        const QStringList lines =
            window->model().station(slot).popupCaption.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 8) << slot;
        for (int k = 0; k < 8; ++k) {
            // leadingNumber takes the numeric start of each text. For example, a sensor-1 reading
            // of 20.0 on station 1 must show 21.5, and a sensor-8 reading of 20.0 must show 19.75;
            // the 0.006 tolerance leaves room for a value rounded to two decimals.
            const double measured = leadingNumber(reading->texts[std::size_t(k)]);
            double correction = 0;
            if (slot == 1 && k == 0)
                correction = 1.5;
            if (slot == 1 && k == 7)
                correction = -0.25;
            EXPECT_NEAR(leadingNumber(lines[k]), measured + correction, 0.006)
                << "station " << slot << " sensor " << k + 1;
        }
    }
    // Only the three collectors of the site were read.
    EXPECT_EQ(simulator().lastReading(ids.size() > 3 ? ids[3] : QString()).has_value(), false);
    keepScreenshot(window.get(), QStringLiteral("main-new-site.png"));
}

TEST_F(MainScreenTest, UnreadableOrHugePictureKeepsTheMapAndSaysSo)
{
    // One station record in the table's semicolon format, and settings that switch the map on with
    // plan.png.
    writeStations({QStringLiteral("1;1001;1500;1500;;11111111;1")});
    const QString good = writeSitePicture(home, QStringLiteral("plan.png"), QSize(900, 700));
    writeSettings(QStringLiteral("[设置]\r\nmap_use=1\r\nmap_file=%1\r\n").arg(good).toUtf8());
    // The file has a picture extension but text content, so it cannot be loaded as an image.
    home.writeFile(QStringLiteral("notes.jpg"), "no picture here");
    open();
    ASSERT_EQ(window->map()->pictureSize(), QSize(900, 700));

    int editors = 0;
    window->runDialog = [&](QDialog& dialog) {
        if (auto* picture = qobject_cast<FrmPictureSet*>(&dialog)) {
            // The dialog opens with the stored picture already chosen and previewed.
            EXPECT_EQ(picture->pictureFile(), good);
            EXPECT_TRUE(picture->previewShown());
            picture->chooseFile = [&](const QString&, const QString&) {
                return home.path(QStringLiteral("notes.jpg"));
            };
            click(picture, QStringLiteral("cmdChoose"));
            // The picture in use stays chosen and shown.
            EXPECT_EQ(picture->pictureFile(), good);
            EXPECT_TRUE(picture->previewShown());
            // An empty name stands for a cancelled chooser and produces the second expected
            // message.
            picture->chooseFile = [](const QString&, const QString&) { return QString(); };
            click(picture, QStringLiteral("cmdChoose"));
            EXPECT_EQ(picture->pictureFile(), good);
            click(picture, QStringLiteral("cmdContinue"));
            return picture->result();
        }
        ++editors;
        // The editor is left with cmdExit; a count of one shows it still opens after both failed
        // choices.
        click(&dialog, QStringLiteral("cmdExit"));
        return dialog.result();
    };
    window->action(MainCommand::LayoutEditor)->trigger();
    EXPECT_EQ(editors, 1);
    // Exactly two messages, in order. The unreadable-picture text carries only the file name, not
    // the full path.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("提示：|") + setup_texts::pictureUnreadable(
                                                                     QStringLiteral("notes.jpg")),
                                     QStringLiteral("|没有指定图片文件名，或操作被取消！")}));
    // Neither failed choice changed the stored map file or the map shown.
    EXPECT_EQ(readSetting(home.context(), keys::MapFile), good);
    EXPECT_EQ(window->map()->pictureSize(), QSize(900, 700));
    EXPECT_EQ(window->stationTable().count(), 1);

    // A picture too large to show, set outside the program: the map opens
    // without it and the user is told; the program goes on.
    QImage wide(12000, 4000, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(home.path(QStringLiteral("wide.png"))));
    // Written straight into the settings, so only the next startup meets it.
    writeSetting(home.context(), keys::MapFile, home.path(QStringLiteral("wide.png")));
    window.reset();
    messages.clear();
    open();
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("提示：|") +
                          setup_texts::pictureTooLarge(QStringLiteral("wide.png"), 12000, 4000)});
    EXPECT_FALSE(window->map()->hasPicture());
    EXPECT_EQ(window->stationTable().count(), 1);
}

TEST_F(MainScreenTest, CancelOnThePictureDialogOpensNoEditorAndContinueWithoutPictureSavesNothing)
{
    writeStations({QStringLiteral("1;1001;1500;1500;;11111111;1")});
    open();
    int editors = 0;
    // The first trigger cancels the picture dialog; the second continues it without choosing a
    // picture.
    bool cancel = true;
    window->runDialog = [&](QDialog& dialog) {
        if (qobject_cast<FrmPictureSet*>(&dialog)) {
            click(&dialog, cancel ? QStringLiteral("cmdCancel") : QStringLiteral("cmdContinue"));
            return dialog.result();
        }
        ++editors;
        dialog.close(); // the title-bar close: nothing saved
        return dialog.result();
    };
    // Cancelling the picture dialog must not reach the editor.
    window->action(MainCommand::LayoutEditor)->trigger();
    EXPECT_EQ(editors, 0);
    cancel = false;
    window->action(MainCommand::LayoutEditor)->trigger();
    EXPECT_EQ(editors, 1);
    // Only the dialog's reading default is there; no picture was chosen or switched on.
    EXPECT_EQ(readSetting(home.context(), keys::MapFilePictureDialog),
              QStringLiteral("MainPicture.JPG"));
    // The map stays off and no picture is loaded after a continue with nothing chosen.
    EXPECT_EQ(readSetting(home.context(), keys::MapUse), QStringLiteral("0"));
    EXPECT_FALSE(window->map()->hasPicture());
}

TEST_F(MainScreenTest, StationParametersFromTheMainScreenSaveTheTable)
{
    writeStations({QStringLiteral("1;1001;1500;1500;;11111111;1"),
                   QStringLiteral("2;1002;4500;1500;;11111111;1")});
    open();
    // No slot is selected yet, so the command only posts a message; runDialog is not set, and no
    // dialog is expected.
    window->action(MainCommand::StationParameters)->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("|请先在图形中选定站点")});
    window->stationTable().setSelectedSlot(2);
    window->runDialog = [&](QDialog& dialog) {
        auto* d = qobject_cast<FrmSetP*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        d->show();
        auto* number = child<QLineEdit>(d, QStringLiteral("Text1_0"));
        // The number of slot 2 changes from 2 to 7, and clicking Check2 clears the last field of
        // the record from 1 to 0.
        number->setText(QStringLiteral("7"));
        click(d, QStringLiteral("Check2"));
        click(d, QStringLiteral("cmdOK_0"));
        return d->result();
    };
    window->action(MainCommand::StationParameters)->trigger();
    EXPECT_EQ(window->map()->caption(2), QStringLiteral("7#"));
    // A fresh table loaded from the ProgramFolder proves the change was written to disk, not only
    // kept in the window.
    StationTable saved;
    saved.load(home.context());
    EXPECT_EQ(saved.record(2)->format(), QStringLiteral("7;1002;4500;1500;;11111111;0"));
}
