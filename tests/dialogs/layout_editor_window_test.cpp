/*
 * Drives the layout editor window through its buttons and through mouse events on its canvas, and
 * checks what it shows and which station records it saves. SetUp writes three stations to the
 * store, then open builds the editor on the virtual clock and replaces its message box, yes/no
 * question and station dialog with callbacks the test controls, before load, so no modal window
 * blocks the run. Saved results are read back through a fresh StationTable, in the order of its
 * present slots, as formatted record lines. Option1_0 adds stations, Option1_1 drags them,
 * Option1_2 edits their parameters and Option1_3 deletes them.
 */
#include "dialog_helpers.h"
#include "main_screen_fixture.h"

#include "config/station_table.h"
#include "setup/setup_texts.h"
#include "shell/ui_units.h"
#include "storage/store_files.h"
#include "ui/dialogs/layout_canvas_window.h"
#include "ui/dialogs/station_parameters_dialog.h"
#include "ui/dialogs/xt_setup_window.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

// The layout editor opened on three stations; message boxes, the delete
// question and the station dialog are answered by the test.
class LayoutEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureStoreFiles(home.context());
        StationTable table;
        // Station numbers 1, 5 and 3 do not follow their slots, so tests can tell a number from a
        // slot; the third record ends in 0, the field the parameters test turns to 1.
        for (const char* r : {"1;0011;1500;1500;;11111111;1", "5;0012;4500;1500;;11110000;1",
                              "3;0013;7500;3000;;11111111;0"})
            table.append(*StationRecord::parse(QString::fromUtf8(r)));
        // ASSERT stops SetUp, and so the test, when the table cannot be written.
        ASSERT_TRUE(table.save(home.context()));
        open();
    }

    // Can be called again mid-test to reload from the store; assigning to editor destroys the
    // previous window.
    void open()
    {
        editor = std::make_unique<FrmXtSetup>(home.context(), clock, 3);
        editor->messageBox = [this](const QString& text, const QString& title) {
            messages << title + QLatin1Char('|') + text;
        };
        // Records the question like a message and returns answerYes, so a test chooses the answer
        // by setting that field first.
        editor->askYesNo = [this](const QString& text, const QString& title) {
            messages << title + QLatin1Char('|') + text;
            return answerYes;
        };
        // Shows the dialog without a modal loop and hands it to fillStation; a station dialog
        // while fillStation is empty fails the test.
        editor->runStationDialog = [this](FrmSetP& dialog) {
            ASSERT_TRUE(fillStation) << "unexpected station dialog";
            dialog.show();
            fillStation(dialog);
        };
        editor->load();
        editor->resize(1200, 900);
        editor->show();
    }

    // Reads the store afresh, so it shows only what the editor has saved, never its unsaved model.
    QStringList savedRecords() const
    {
        StationTable table;
        table.load(home.context());
        QStringList list;
        for (int slot : table.presentSlots())
            list << table.record(slot)->format();
        return list;
    }

    LayoutCanvas* canvas() const { return editor->canvas(); }

    // "增设监控点", the pointer over the map at `pos`, then a click on the new label.
    int addLabelAt(const QPoint& pos, bool clickIt = true)
    {
        click(editor.get(), QStringLiteral("Option1_0"));
        // Read right after the button click: the slot of the new label that will follow the
        // pointer.
        const int label = editor->model().pendingLabel();
        moveTo(canvas(), pos);
        if (clickIt)
            leftClickAt(canvas(), canvas()->labelRect(label).center());
        return label;
    }

    TempHome home;
    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    std::unique_ptr<FrmXtSetup> editor;
    std::function<void(FrmSetP&)> fillStation;
    bool answerYes = true;
    QStringList messages;
};

// The new station dialog: notes caption and proposed number, gives the number
// (when `number` is not empty) and the collector, and confirms.
std::function<void(FrmSetP&)> confirmNewStation(const QString& number, const QString& id,
                                                QStringList* seen)
{
    // Records caption and proposed number before changing anything, so the test can check the
    // proposal; the collector field must start empty, and cmdOK_0 must accept the dialog.
    return [=](FrmSetP& dialog) {
        auto* numberField = child<QLineEdit>(&dialog, QStringLiteral("Text1_0"));
        *seen << dialog.windowTitle() + QLatin1Char('|') + numberField->text();
        if (!number.isEmpty())
            numberField->setText(number);
        EXPECT_EQ(child<QLineEdit>(&dialog, QStringLiteral("Text1_1"))->text(), QString());
        QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Text1_1")), id);
        click(&dialog, QStringLiteral("cmdSelectAll"));
        click(&dialog, QStringLiteral("Check2"));
        click(&dialog, QStringLiteral("cmdOK_0"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
}

} // namespace

TEST_F(LayoutEditorTest, NewStationsAfterThreeAreNumberedFourAndFiveAndSaved)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("设置"));
    QStringList seen;
    fillStation = confirmNewStation(QString(), QStringLiteral("0014"), &seen);
    const int first = addLabelAt(QPoint(700, 400));
    // The new label followed the pointer; the button was released, the mode stays.
    EXPECT_FALSE(editor->modeButton(0)->isChecked());
    EXPECT_EQ(editor->model().mode(), LayoutEditorModel::AddStation);
    // The label's top-left corner lands exactly on the pointer position.
    EXPECT_EQ(canvas()->labelRect(first).topLeft(), QPoint(700, 400));
    EXPECT_EQ(canvas()->hint(first), QString());
    // Number 5 is proposed; a station 5 exists already, so it is given 6.
    fillStation = confirmNewStation(QStringLiteral("6"), QStringLiteral("15"), &seen);
    const int second = addLabelAt(QPoint(800, 450));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("新站点的参数配置：|4"),
                                 QStringLiteral("新站点的参数配置：|5")}));
    EXPECT_EQ(editor->model().caption(first), QStringLiteral("4#"));
    EXPECT_EQ(editor->model().caption(second), QStringLiteral("6#"));
    EXPECT_EQ(canvas()->labelColour(first), colorFromBgr(0x80FFFF));
    keepScreenshot(editor.get(), QStringLiteral("layout-editor.png"));

    // cmdExit saves and accepts, but unlike cmdSaveEnter it does not ask to enter the main screen.
    click(editor.get(), QStringLiteral("cmdExit"));
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->enterMainScreen());
    // Positions are saved at fifteen times the pixel placement: (700, 400) gives 10500;6000 and
    // (800, 450) gives 12000;6750; new stations follow the existing ones.
    EXPECT_EQ(savedRecords(), (QStringList{QStringLiteral("1;0011;1500;1500;;11111111;1"),
                                           QStringLiteral("5;0012;4500;1500;;11110000;1"),
                                           QStringLiteral("3;0013;7500;3000;;11111111;0"),
                                           QStringLiteral("4;0014;10500;6000;;11111111;1"),
                                           QStringLiteral("6;15;12000;6750;;11111111;1")}));
}

TEST_F(LayoutEditorTest, ANumberUsedByAnotherStationIsRefusedInTheDialog)
{
    QStringList seen;
    fillStation = [&](FrmSetP& dialog) {
        // Captures the refusal text instead of showing a message box.
        dialog.messageBox = [&](const QString& text, const QString&) { seen << text; };
        auto* number = child<QLineEdit>(&dialog, QStringLiteral("Text1_0"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("5"));
        QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Text1_1")),
                         QStringLiteral("0020"));
        click(&dialog, QStringLiteral("cmdOK_0"));
        // Number 5 belongs to another station, so the dialog refuses and stays open; changing to 6
        // then lets it accept.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        number->setText(QStringLiteral("6"));
        click(&dialog, QStringLiteral("cmdOK_0"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    addLabelAt(QPoint(600, 300));
    EXPECT_EQ(seen, QStringList{setup_texts::numberInUse(5)});
    click(editor.get(), QStringLiteral("cmdSaveEnter"));
    EXPECT_TRUE(editor->enterMainScreen());
    EXPECT_EQ(savedRecords().size(), 4);
    EXPECT_TRUE(savedRecords().last().startsWith(QStringLiteral("6;0020;")));
}

TEST_F(LayoutEditorTest, ALabelPlacedButNeverClickedIsNotSaved)
{
    // The label follows the pointer but is never clicked, so the station dialog never opens and
    // nothing is added.
    addLabelAt(QPoint(600, 300), false);
    EXPECT_TRUE(editor->model().pending());
    click(editor.get(), QStringLiteral("cmdExit"));
    EXPECT_EQ(savedRecords().size(), 3);
}

TEST_F(LayoutEditorTest, DraggedStationKeepsItsPlaceAndOnlyItsAreaIsRepainted)
{
    click(editor.get(), QStringLiteral("Option1_1"));
    EXPECT_TRUE(editor->modeButton(1)->isChecked());
    EXPECT_FALSE(editor->modeButton(0)->isChecked());
    const QRect before = canvas()->labelRect(2);
    QApplication::processEvents();
    // Empties the recorded repaint region so only repaints caused by the drag remain.
    canvas()->takeRepainted();
    sendMouse(canvas(), QEvent::MouseButtonPress, before.center(), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint step : {QPoint(320, 120), QPoint(400, 200), QPoint(410, 215)}) {
        // The held button makes this a drag; the label's top-left follows each pointer position
        // immediately.
        moveTo(canvas(), step, Qt::LeftButton);
        // The label is in place at every step, before the button is released.
        EXPECT_EQ(canvas()->labelRect(2).topLeft(), step);
    }
    QApplication::processEvents();
    const QRegion repainted = canvas()->takeRepainted();
    // Only the places the label has been, never the whole picture.
    EXPECT_FALSE(repainted.isEmpty());
    // The repainted area must stay under a tenth of the canvas.
    EXPECT_LT(repainted.boundingRect().width() * repainted.boundingRect().height(),
              canvas()->width() * canvas()->height() / 10);
    sendMouse(canvas(), QEvent::MouseButtonRelease, QPoint(410, 215), Qt::LeftButton, Qt::NoButton);
    click(editor.get(), QStringLiteral("cmdSaveEnter"));
    // The drop at (410, 215) saves as 6150;3225, fifteen times the pixels; the station's other
    // fields are unchanged.
    EXPECT_EQ(savedRecords().at(1), QStringLiteral("5;0012;6150;3225;;11110000;1"));

    // Reloaded, the label is where it was dropped.
    open();
    EXPECT_EQ(canvas()->labelRect(2).topLeft(), QPoint(410, 215));
}

TEST_F(LayoutEditorTest, ALabelDraggedPastTheEdgeStaysOnTheMap)
{
    click(editor.get(), QStringLiteral("Option1_1"));
    sendMouse(canvas(), QEvent::MouseButtonPress, canvas()->labelRect(1).center(), Qt::LeftButton,
              Qt::LeftButton);
    moveTo(canvas(), QPoint(-300, -40), Qt::LeftButton);
    // The label is clamped: a drop left of and above the map puts its top-left at (0, 0).
    EXPECT_EQ(canvas()->labelRect(1).topLeft(), QPoint(0, 0));
    const QPoint beyond(canvas()->width() + 500, canvas()->height() + 500);
    moveTo(canvas(), beyond, Qt::LeftButton);
    // QRect's bottomRight is inclusive, so a label clamped to the far corner ends at width - 1,
    // height - 1.
    EXPECT_EQ(canvas()->labelRect(1).bottomRight(),
              QPoint(canvas()->width() - 1, canvas()->height() - 1));
    sendMouse(canvas(), QEvent::MouseButtonRelease, beyond, Qt::LeftButton, Qt::NoButton);
}

TEST_F(LayoutEditorTest, DraggingInAnotherModeMovesNothing)
{
    // fillStation is empty here, so the test would also fail if the press opened the station
    // dialog.
    click(editor.get(), QStringLiteral("Option1_2"));
    const QRect before = canvas()->labelRect(1);
    sendMouse(canvas(), QEvent::MouseButtonPress, before.center(), Qt::LeftButton, Qt::LeftButton);
    moveTo(canvas(), QPoint(500, 500), Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseButtonRelease, QPoint(500, 500), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas()->labelRect(1), before);
}

TEST_F(LayoutEditorTest, TitleBarCloseLeavesWithoutSaving)
{
    click(editor.get(), QStringLiteral("Option1_1"));
    sendMouse(canvas(), QEvent::MouseButtonPress, canvas()->labelRect(1).center(), Qt::LeftButton,
              Qt::LeftButton);
    moveTo(canvas(), QPoint(600, 600), Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseButtonRelease, QPoint(600, 600), Qt::LeftButton, Qt::NoButton);
    // Delete mode with answerYes still true removes label 3, yet closing by the title bar rejects
    // and none of this is saved.
    click(editor.get(), QStringLiteral("Option1_3"));
    leftClickAt(canvas(), canvas()->labelRect(3).center());
    editor->close();
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(savedRecords(), (QStringList{QStringLiteral("1;0011;1500;1500;;11111111;1"),
                                           QStringLiteral("5;0012;4500;1500;;11110000;1"),
                                           QStringLiteral("3;0013;7500;3000;;11111111;0")}));
}

TEST_F(LayoutEditorTest, DeleteAsksAndTheStationsAfterMoveUpAtTheNextLoad)
{
    click(editor.get(), QStringLiteral("Option1_3"));
    // The first click is answered no and keeps the station; the second is answered yes and removes
    // it.
    answerYes = false;
    leftClickAt(canvas(), canvas()->labelRect(2).center());
    EXPECT_TRUE(editor->model().isLabel(2));
    answerYes = true;
    leftClickAt(canvas(), canvas()->labelRect(2).center());
    EXPECT_FALSE(editor->model().isLabel(2));
    EXPECT_TRUE(canvas()->labelRect(2).isNull());
    // The same question was asked once for each click.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("删除站点确认：|是否删除该站点？")));
    click(editor.get(), QStringLiteral("cmdExit"));
    EXPECT_EQ(savedRecords(), (QStringList{QStringLiteral("1;0011;1500;1500;;11111111;1"),
                                           QStringLiteral("3;0013;7500;3000;;11111111;0")}));
    open();
    // After the reload, slot 2 shows station 3: the stations after the deleted one moved up a
    // slot.
    EXPECT_EQ(editor->model().caption(2), QStringLiteral("3#"));
}

TEST_F(LayoutEditorTest, HoverHintNamesStationAndCollector)
{
    click(editor.get(), QStringLiteral("Option1_1"));
    // In drag mode a label's hint is the drag hint until the pointer passes over it.
    EXPECT_EQ(canvas()->hint(2), setup_texts::dragHint());
    const QPoint over = canvas()->labelRect(2).center();
    moveTo(canvas(), over);
    EXPECT_EQ(canvas()->hint(2), QStringLiteral("5#站点 硬件ID=0012"));
    EXPECT_EQ(canvas()->cursor().shape(), Qt::BitmapCursor);
    // Sending the tooltip event directly shows the hint at once, without a hover delay.
    QHelpEvent help(QEvent::ToolTip, over, canvas()->mapToGlobal(over));
    QApplication::sendEvent(canvas(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("5#站点 硬件ID=0012"));
    moveTo(canvas(), QPoint(5, 600));
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LayoutEditorTest, StationParametersModeEditsTheStation)
{
    click(editor.get(), QStringLiteral("Option1_2"));
    fillStation = [](FrmSetP& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("站点参数设置："));
        EXPECT_EQ(child<QLineEdit>(&dialog, QStringLiteral("Text1_0"))->text(),
                  QStringLiteral("3"));
        // Check2 enables the station, which changes its label colour and the last field of its
        // record.
        click(&dialog, QStringLiteral("Check2"));  // enabled now
        click(&dialog, QStringLiteral("cmdOK_1")); // "取消退出" keeps the edited record too
    };
    leftClickAt(canvas(), canvas()->labelRect(3).center());
    EXPECT_EQ(canvas()->labelColour(3), colorFromBgr(0x80FFFF));
    click(editor.get(), QStringLiteral("cmdExit"));
    EXPECT_EQ(savedRecords().at(2), QStringLiteral("3;0013;7500;3000;;11111111;1"));
}
