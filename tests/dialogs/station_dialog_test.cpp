/*
 * Tests of the station parameters dialog on its own, without the main window. The fixture builds a
 * StationTable in memory from record strings, wraps it in a StationTableCaller for one slot, and
 * opens FrmSetP with a temporary ProgramFolder and a fixed virtual clock. Message boxes are
 * diverted into a list as "title|text". Tests type into the dialog's named child widgets and click
 * its buttons, then check the table record, the settings stored under the collector ID, and the
 * change log log/HID_.log. Each open() rebuilds the table, caller and dialog, so one test can
 * start afresh for every case.
 */
#include "dialog_helpers.h"
#include "main_screen_fixture.h"

#include "common/text_codec.h"
#include "config/setting_keys.h"
#include "config/station_table.h"
#include "setup/setup_texts.h"
#include "ui/dialogs/station_parameters_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The station dialog on slot `slot` of a table held in memory, as the main
// screen would hold it; messages are collected.
class StationDialogTest : public ::testing::Test {
protected:
    // Clearing first lets repeated calls in one test start from the given records. Each record is
    // dereferenced after parsing, so only parseable records may be passed.
    void open(const QStringList& records, int slot)
    {
        table.clear();
        for (const QString& r : records)
            table.append(*StationRecord::parse(r));
        caller = std::make_unique<StationTableCaller>(table, slot);
        dialog = std::make_unique<FrmSetP>(home.context(), clock, *caller);
        // Messages are joined as title, '|', text; a box with an empty title therefore starts with
        // '|', as several expectations use.
        dialog->messageBox = [this](const QString& text, const QString& title) {
            messages << title + QLatin1Char('|') + text;
        };
        dialog->show();
    }
    QLineEdit* edit(const char* name)
    {
        return child<QLineEdit>(dialog.get(), QLatin1String(name));
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(dialog.get(), QLatin1String(name)); }
    // Builds the eight-character flags field from Check1_0 to Check1_7, with '1' for each ticked
    // box, in the same order as the record's flags.
    QString flags()
    {
        QString f;
        for (int k = 0; k < 8; ++k)
            f += box(QStringLiteral("Check1_%1").arg(k).toLatin1().constData())->isChecked()
                     ? QLatin1Char('1')
                     : QLatin1Char('0');
        return f;
    }
    QStringList logLines() const
    {
        // The change log is decoded through decodeAuto and split on CRLF, dropping empty lines.
        return decodeAuto(home.readFile(QStringLiteral("log/HID_.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    TempHome home;
    // A fixed time makes the header line of each change-log block predictable.
    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    StationTable table;
    std::unique_ptr<StationTableCaller> caller;
    std::unique_ptr<FrmSetP> dialog;
    QStringList messages;
};

// The fields are number, collector ID, position, pour time, sensor flags and the switch shown by
// Check2. Slot 2 has only seven flags, and slot 3 with number and ID 0 opens as a station still to
// be set up.
const QStringList kSite{QStringLiteral("1;0011;1500;1500;;10100000;1"),
                        QStringLiteral("2;0012;4500;1500;2026-02-27;1111111;0"),
                        QStringLiteral("0;0;7500;3000;;0000000;0")};

} // namespace

TEST_F(StationDialogTest, NumberAndIdFieldsTakeDigitsOnly)
{
    struct Case {
        QString typed;
        QString kept;
    };
    // Full-width digits become ASCII digits, and every other character is dropped.
    const Case cases[] = {
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("１２３"), QStringLiteral("123")}, // full-width digits of an input method
        {QStringLiteral("a1-2.b;3 "), QStringLiteral("123")},
        {QStringLiteral("四5"), QStringLiteral("5")},
    };
    open(kSite, 3);
    for (const char* name : {"Text1_0", "Text1_1"}) {
        for (const Case& c : cases) {
            edit(name)->clear();
            typeText(edit(name), c.typed);
            EXPECT_EQ(edit(name)->text(), c.kept) << name << " " << c.typed.toStdString();
        }
        // The last case left "5", so one backspace must empty the field.
        QTest::keyClick(edit(name), Qt::Key_Backspace);
        EXPECT_EQ(edit(name)->text(), QStringLiteral("")) << "backspace works";
        // Pasted text keeps its digits.
        QGuiApplication::clipboard()->setText(QStringLiteral("１2a;3"));
        edit(name)->paste();
        EXPECT_EQ(edit(name)->text(), QStringLiteral("123")) << name;
    }
}

TEST_F(StationDialogTest, OpeningANewStationShowsEmptyFieldsAndCancelNeedsThem)
{
    open(kSite, 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("站点参数设置："));
    EXPECT_EQ(edit("Text1_0")->text(), QString());
    EXPECT_EQ(edit("Text1_1")->text(), QString());
    EXPECT_EQ(edit("Text1_2")->text(), QStringLiteral("7500"));
    // On a new station with both fields empty, cmdOK_1 is refused with the missing-fields message.
    click(dialog.get(), QStringLiteral("cmdOK_1"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("|【站点编号】或【现场采集卡硬件id】没有填写")});
    EXPECT_TRUE(dialog->isVisible());
    // Nothing was kept half-way.
    EXPECT_EQ(table.record(3)->format(), kSite[2]);
}

TEST_F(StationDialogTest, BadNumbersAndIdsAreRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char* number;
        const char* id;
        QString message;
    };
    // 256 is above the 1 to 255 range, 2 is already used by slot 2, 0 counts as missing, and a
    // five-digit ID is rejected.
    const Case cases[] = {
        {"256", "0030", setup_texts::numberOutOfRange()},
        {"2", "0030", setup_texts::numberInUse(2)},
        {"0", "0030", setup_texts::missingNumberOrId()},
        {"3", "12345", setup_texts::badHardwareId()},
    };
    for (const Case& c : cases) {
        open(kSite, 3);
        messages.clear();
        edit("Text1_0")->setText(QString::fromUtf8(c.number));
        edit("Text1_1")->setText(QString::fromUtf8(c.id));
        click(dialog.get(), QStringLiteral("cmdOK_0"));
        EXPECT_EQ(messages, QStringList{QLatin1Char('|') + c.message}) << c.number << "/" << c.id;
        EXPECT_TRUE(dialog->isVisible()) << c.number;
        EXPECT_EQ(table.record(3)->format(), kSite[2]) << c.number;
        // A refused confirm writes no change log at all.
        EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("log/HID_.log"))));
    }
}

TEST_F(StationDialogTest, ConfirmBuildsTheRecordAndWritesSettingsAndTheChangeLog)
{
    open(kSite, 2);
    EXPECT_EQ(flags(), QStringLiteral("11111110")); // seven flags: the eighth box is cleared
    EXPECT_FALSE(box("Check2")->isChecked());
    edit("Text1_4")->setText(QStringLiteral("2026-02-27 10:00;南区"));
    // Invert flips all eight boxes: 11111110 becomes 00000001.
    click(dialog.get(), QStringLiteral("cmdInvert"));
    EXPECT_EQ(flags(), QStringLiteral("00000001"));
    // Inherit copies slot 1's flags and its Check2 state over the current ones.
    click(dialog.get(), QStringLiteral("cmdInherit")); // from slot 1
    EXPECT_EQ(flags(), QStringLiteral("10100000"));
    EXPECT_TRUE(box("Check2")->isChecked());
    // 10100000 inverted gives 01011111, the flags expected in the saved record.
    click(dialog.get(), QStringLiteral("cmdInvert"));
    EXPECT_EQ(flags(), QStringLiteral("01011111"));

    // Combo1_0/Combo2_0 pick the air station and sensor, stored as "1" and "8". Combo1_1/Combo2_1
    // pick the surface station and sensor of slot 2, stored per slot as "2-本站" and "3".
    auto* air = child<QComboBox>(dialog.get(), QStringLiteral("Combo1_0"));
    EXPECT_EQ(air->itemText(2), QStringLiteral("2-本站"));
    air->setCurrentIndex(1);
    child<QComboBox>(dialog.get(), QStringLiteral("Combo2_0"))->setCurrentIndex(8);
    child<QComboBox>(dialog.get(), QStringLiteral("Combo1_1"))->setCurrentIndex(2);
    child<QComboBox>(dialog.get(), QStringLiteral("Combo2_1"))->setCurrentIndex(3);
    click(dialog.get(), QStringLiteral("cmdOK_0"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    // The ';' typed into the pour time does not split the record.
    EXPECT_EQ(table.record(2)->format(),
              QStringLiteral("2;0012;4500;1500;2026-02-27 10:00；南区;01011111;1"));
    EXPECT_EQ(readSetting(home.context(), keys::AirStation), QStringLiteral("1"));
    EXPECT_EQ(readSetting(home.context(), keys::AirSensor), QStringLiteral("8"));
    EXPECT_EQ(readSetting(home.context(), keys::surfaceStation(2)), QStringLiteral("2-本站"));
    EXPECT_EQ(readSetting(home.context(), keys::surfaceSensor(2)), QStringLiteral("3"));
    // A block headed by the virtual clock's time, one right-aligned line per setting. No
    // corrections were stored for this ID, so all eight show +0.00.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("▼2026-03-02 08:00:00"),
                                       QStringLiteral("      设置站点编号，2"),
                                       QStringLiteral("          采集器ID，0012"),
                                       QStringLiteral("        传感器启用，01011111"),
                                       QStringLiteral("          本站启用，1"),
                                       QStringLiteral("大气温度传感器指定，1-8"),
                                       QStringLiteral("砼表温度传感器指定，2-本站-3"),
                                       QStringLiteral("          数据调整，+0.00,+0.00,+0.00,"
                                                      "+0.00,+0.00,+0.00,+0.00,+0.00")}));
}

TEST_F(StationDialogTest, FoldingPartReadsAndSavesCorrectionsAndSubstitutions)
{
    // Corrections kept under the four-digit ID are found when the ID is typed as 12.
    writeSetting(home.context(), keys::adjust(QStringLiteral("0012")),
                 QStringLiteral("0.5,-1,0,0,0,0,0,2"));
    writeSetting(home.context(), keys::yingSheIsUsed(QStringLiteral("0012")),
                 QStringLiteral("0,0,1,0,0,0,0,0"));
    writeSetting(home.context(), keys::yingSheTo(QStringLiteral("0012")),
                 QStringLiteral("1#,2#,4#,4#,5#,6#,7#,8#"));
    // The record gives the ID as "12", while the settings above use "0012"; the values must still
    // appear in the fields.
    open({QStringLiteral("2;12;4500;1500;;11111111;1")}, 1);
    auto* more = child<QLabel>(dialog.get(), QStringLiteral("LabelMore"));
    EXPECT_EQ(more->text(), QStringLiteral("▼更多设置"));
    // The dialog's height while folded, compared after unfolding and after folding again.
    const int folded = dialog->height();
    auto* tabs = child<QTabWidget>(dialog.get(), QStringLiteral("SSTab1"));
    EXPECT_FALSE(tabs->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(dialog->moreOpen());
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_GT(dialog->height(), folded);
    EXPECT_EQ(more->text(), QStringLiteral("▲折叠更多设置"));
    // Text2_k shows the k-th stored correction, counted from 0.
    EXPECT_EQ(edit("Text2_0")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(edit("Text2_7")->text(), QStringLiteral("2"));
    // Chk_2, Combo3_2 and Text3_2 belong to sensor 3. No yingSheVal is stored, so its value shows
    // 0.
    EXPECT_TRUE(box("Chk_2")->isChecked());
    EXPECT_EQ(child<QComboBox>(dialog.get(), QStringLiteral("Combo3_2"))->currentText(),
              QStringLiteral("4#"));
    EXPECT_EQ(edit("Text3_2")->text(), QStringLiteral("0"));
    keepScreenshot(dialog.get(), QStringLiteral("station-dialog-open.png"));

    // A correction that is not a number is refused; what was stored stays.
    edit("Text2_1")->setText(QStringLiteral("1,5"));
    click(dialog.get(), QStringLiteral("cmdSaveAdjust"));
    // The message names the corrections, the 1-based position 2 and the rejected text.
    EXPECT_EQ(messages, QStringList{QStringLiteral("提示：|") +
                                    setup_texts::notANumber(setup_texts::correctionsName(), 2,
                                                            QStringLiteral("1,5"))});
    EXPECT_EQ(readSetting(home.context(), keys::adjust(QStringLiteral("0012"))),
              QStringLiteral("0.5,-1,0,0,0,0,0,2"));
    edit("Text2_1")->setText(QStringLiteral("-1.25"));
    click(dialog.get(), QStringLiteral("cmdSaveAdjust"));
    EXPECT_EQ(readSetting(home.context(), keys::adjust(QStringLiteral("0012"))),
              QStringLiteral("0.5,-1.25,0,0,0,0,0,2"));

    // The value is saved as typed, with its '+' sign, next to the unchanged zeros.
    edit("Text3_2")->setText(QStringLiteral("+0.8"));
    box("Chk_5")->setChecked(true);
    click(dialog.get(), QStringLiteral("cmdSaveMapping"));
    EXPECT_EQ(readSetting(home.context(), keys::yingSheVal(QStringLiteral("0012"))),
              QStringLiteral("0,0,+0.8,0,0,0,0,0"));
    EXPECT_EQ(readSetting(home.context(), keys::yingSheIsUsed(QStringLiteral("0012"))),
              QStringLiteral("0,0,1,0,0,1,0,0"));

    // Folding again restores the folded height and moves back to the first tab. The label text
    // differs from the one shown when the dialog opened.
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_FALSE(dialog->moreOpen());
    EXPECT_EQ(dialog->height(), folded);
    EXPECT_EQ(more->text(), QStringLiteral("▼展开更多设置"));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(StationDialogTest, HelpTextsOfTheFieldLabels)
{
    open(kSite, 1);
    for (const char* label : {"Label_Text1_0", "Label_Text1_1", "Label_Text1_4"})
        QTest::mouseClick(child<QLabel>(dialog.get(), QLatin1String(label)), Qt::LeftButton);
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("站点编号(1-255)：|") + setup_texts::numberHelp(),
                           QStringLiteral("现场数据采集器硬件ID：|") + setup_texts::idHelp(),
                           QStringLiteral("砼浇注时间：|") + setup_texts::pourHelp()}));
    keepScreenshot(dialog.get(), QStringLiteral("station-dialog.png"));
}

TEST_F(StationDialogTest, CorrectionsNeedACollectorFirst)
{
    // Slot 3 has no collector ID, so both the corrections and the mapping are refused with the
    // missing-fields message.
    open(kSite, 3);
    QTest::mouseClick(child<QLabel>(dialog.get(), QStringLiteral("LabelMore")), Qt::LeftButton);
    EXPECT_EQ(edit("Text2_0")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("Text3_0")->text(), QStringLiteral("0"));
    edit("Text2_0")->setText(QStringLiteral("1"));
    click(dialog.get(), QStringLiteral("cmdSaveAdjust"));
    click(dialog.get(), QStringLiteral("cmdSaveMapping"));
    EXPECT_EQ(messages, QStringList(2, QLatin1Char('|') + setup_texts::missingNumberOrId()));
    // Nothing was written under an empty collector name.
    EXPECT_FALSE(home.readFile(QStringLiteral("add_setting.ini")).contains("\n="));
    EXPECT_FALSE(home.readFile(QStringLiteral("add_setting.ini")).contains("adjust"));
}
