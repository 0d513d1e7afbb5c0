// The parts of the main screen that change every second or half second: they
// must keep changing, and each change must repaint no more than itself.
#include "main_screen_fixture.h"

#include "ui/main/map_canvas_window.h"
#include "ui/main/right_panel_window.h"
#include "ui/main/status_box_window.h"
#include "ui/main/status_panels_window.h"
#include "ui/main/steady_label_window.h"

#include <QCoreApplication>
#include <functional>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Counts the layout requests a widget receives and collects what it paints.
class EventWatch : public QObject {
public:
    explicit EventWatch(QWidget* widget) { widget->installEventFilter(this); }
    int layoutRequests = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A panel of a steady label beside a label that takes the rest of the room.
struct SteadyPanel {
    QWidget panel;
    SteadyLabel* label = nullptr;
    SteadyPanel()
    {
        auto* layout = new QHBoxLayout(&panel);
        label = new SteadyLabel(&panel);
        label->setSteadyText(QStringLiteral("08:00:00"));
        layout->addWidget(label);
        layout->addWidget(new QLabel(QStringLiteral("rest"), &panel), 1);
        panel.resize(400, 30);
        panel.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(SteadyLabel, KeepsItsSizeOnlyForTextsThatTakeTheSameRoom)
{
    enum class Room { Same, Wider, Narrower, TwoLines };
    struct Case {
        const char* text;
        Room room;
    };
    const Case cases[] = {
        {"08:00:01", Room::Same}, // the clock's next second
        {"08:00:00 and more", Room::Wider},
        {"8:0", Room::Narrower},
        {"08:00\n:01", Room::TwoLines},
    };
    for (const Case& c : cases) {
        SteadyPanel p;
        const int before = p.label->width();
        EventWatch watch(&p.panel);
        p.label->setSteadyText(QString::fromUtf8(c.text));
        QCoreApplication::processEvents();
        EXPECT_EQ(p.label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(p.label->holdsSize(), c.room == Room::Same) << c.text;
        if (c.room == Room::Same) {
            // Holding the size costs one layout, at the first steady text only.
            const int requests = watch.layoutRequests;
            p.label->setSteadyText(QStringLiteral("08:00:02"));
            p.label->setSteadyText(QStringLiteral("08:00:03"));
            QCoreApplication::processEvents();
            EXPECT_EQ(watch.layoutRequests, requests);
            EXPECT_EQ(p.label->width(), before);
            continue;
        }
        // The layout gives the label the room its text needs.
        EXPECT_EQ(p.label->size().expandedTo(p.label->sizeHint()), p.label->size()) << c.text;
        if (c.room == Room::Narrower) {
            EXPECT_LT(p.label->width(), before);
        }
        if (c.room == Room::TwoLines) {
            EXPECT_GT(p.label->height(), p.label->fontMetrics().height());
        }
    }
}

TEST(SteadyLabel, TextsShapedLikeTheWidestOneKeepItsRoomAndAreNeverCut)
{
    SteadyPanel p;
    p.label->setWidestText(QStringLiteral("00:00:00"));
    QLabel plain; // measures a text as a label without limits would
    for (const char* text : {"08:00:01", "11:11:11", "23:59:59", "08:00:02"}) {
        p.label->setSteadyText(QString::fromLatin1(text));
        QCoreApplication::processEvents();
        plain.setText(QString::fromLatin1(text));
        EXPECT_GE(p.label->width(), plain.sizeHint().width()) << text;
    }
    EXPECT_TRUE(p.label->holdsSize());
    // A shorter text of another shape still fits the room of the widest one.
    p.label->setSteadyText(QStringLiteral("8:00"));
    EXPECT_TRUE(p.label->holdsSize());
    p.label->setSteadyText(QStringLiteral("08:00:00 and more"));
    EXPECT_FALSE(p.label->holdsSize());
}

TEST(SteadyLabel, APanelResizedHandsTheLabelBackToItsLayout)
{
    SteadyPanel p;
    p.label->setSteadyText(QStringLiteral("08:00:01"));
    ASSERT_TRUE(p.label->holdsSize());
    p.panel.resize(300, 60);
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.label->holdsSize());
    // The layout gives the label the panel's new height again.
    EXPECT_GT(p.label->height(), 30);
    p.label->setSteadyText(QStringLiteral("08:00:02"));
    p.label->setSteadyText(QStringLiteral("08:00:03"));
    EXPECT_TRUE(p.label->holdsSize());
    EXPECT_GT(p.label->height(), 30);
}

// The clock, the date and the countdown advance every second without laying
// out their panels; the status box blinks every half second.
// The status box keeps its lines drawn in each colour; whatever changed since,
// it must look exactly like a plain read-only text edit with that text colour.
TEST(StatusBox, DrawsWhatAPlainTextEditShowsAfterEveryChange)
{
    auto setUp = [](QPlainTextEdit& edit, const QString& text, QSize size) {
        edit.setReadOnly(true);
        edit.setFocusPolicy(Qt::NoFocus);
        edit.setFrameShape(QFrame::NoFrame);
        edit.resize(size);
        edit.setPlainText(text);
        edit.show();
    };
    auto select = [](QPlainTextEdit& edit, int from, int to) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    };
    const QString first = QStringLiteral("USB器件在线。\n通讯正常");
    const QString second = QStringLiteral("通讯异常，请检查");
    QString many;
    for (int line = 1; line <= 30; ++line)
        many += QStringLiteral("第%1行 通讯正常\n").arg(line);
    const QColor red(255, 0, 0), blue(0, 0, 255);

    StatusBox box;
    setUp(box, first, QSize(151, 120));
    struct Step {
        const char* change;
        std::function<void()> apply;
        // What the box must show afterwards.
        QString text;
        QColor colour;
        QSize size;
        int selectedFrom = 0, selectedTo = 0;
    };
    const Step steps[] = {
        {"red", [&] { box.setTextColour(red); }, first, red, {151, 120}},
        {"blue", [&] { box.setTextColour(blue); }, first, blue, {151, 120}},
        {"red again", [&] { box.setTextColour(red); }, first, red, {151, 120}},
        {"new text", [&] { box.setPlainText(second); }, second, red, {151, 120}},
        {"blue after the new text", [&] { box.setTextColour(blue); }, second, blue, {151, 120}},
        {"narrower", [&] { box.resize(60, 120); }, second, blue, {60, 120}},
        {"many lines", [&] { box.setPlainText(many); }, many, blue, {60, 120}},
        {"scrolled", [&] { box.verticalScrollBar()->setValue(5); }, many, blue, {60, 120}},
        {"selected", [&] { select(box, 70, 90); }, many, blue, {60, 120}, 70, 90},
        {"red while selected", [&] { box.setTextColour(red); }, many, red, {60, 120}, 70, 90},
        {"selection gone", [&] { select(box, 0, 0); }, many, red, {60, 120}},
    };
    for (const Step& step : steps) {
        step.apply();
        QCoreApplication::processEvents();
        QPlainTextEdit plain;
        setUp(plain, step.text, step.size);
        QPalette palette = plain.palette();
        palette.setColor(QPalette::Text, step.colour);
        plain.setPalette(palette);
        QCoreApplication::processEvents(); // laid out: the scroll range is known
        select(plain, step.selectedFrom, step.selectedTo);
        plain.verticalScrollBar()->setValue(box.verticalScrollBar()->value());
        QCoreApplication::processEvents();

        EXPECT_EQ(box.viewport()->grab().toImage(), plain.viewport()->grab().toImage())
            << step.change;
    }
}

TEST_F(MainScreenTest, ClockCountdownAndStatusBoxKeepTheirRhythm)
{
    useDemoSite();
    open();
    StatusPanels* status = window->statusPanels();
    RightPanel* right = window->rightPanel();
    auto* clockPanel = static_cast<SteadyLabel*>(status->panel(6));
    auto* countdown = static_cast<SteadyLabel*>(right->Label6());
    idle(2000); // the first texts replace the empty ones and get their room
    // A laid-out inner panel asks its outer panel for a layout in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EventWatch statusWatch(status);
    EventWatch rightWatch(right);
    EventWatch boxWatch(right->Text1()->viewport());
    QStringList times, countdowns;
    QList<QColor> statusColours;
    for (int halfSecond = 0; halfSecond < 8; ++halfSecond) {
        idle(500);
        QCoreApplication::processEvents();
        statusColours << right->Text1()->textColour();
        if (halfSecond % 2 == 1) {
            times << status->panelText(6);
            countdowns << right->Label6()->text();
        }
    }
    EXPECT_EQ(times, (QStringList{"08:00:03", "08:00:04", "08:00:05", "08:00:06"}));
    EXPECT_EQ(countdowns, (QStringList{"离下次自动巡检还有：57秒", "离下次自动巡检还有：56秒",
                                       "离下次自动巡检还有：55秒", "离下次自动巡检还有：54秒"}));
    EXPECT_EQ(status->panelText(4), QStringLiteral("2026-03-02"));
    EXPECT_TRUE(clockPanel->holdsSize());
    EXPECT_TRUE(countdown->holdsSize());
    EXPECT_EQ(statusWatch.layoutRequests, 0);
    EXPECT_EQ(rightWatch.layoutRequests, 0);
    // A blink repaints the lines of the status text, not the empty box below.
    const QRect lines = right->Text1()->textArea();
    EXPECT_LT(lines.height(), right->Text1()->viewport()->height() / 2);
    EXPECT_FALSE(boxWatch.painted.isEmpty());
    EXPECT_TRUE(boxWatch.painted.subtracted(lines).isEmpty());
    for (int i = 1; i < statusColours.size(); ++i) {
        EXPECT_NE(statusColours[i], statusColours[i - 1]) << i;
        EXPECT_TRUE(statusColours[i] == MainScreenModel::red() ||
                    statusColours[i] == MainScreenModel::blue());
    }
}

// A blinking alarm mark repaints the mark, not its station's label and values.
TEST_F(MainScreenTest, ABlinkingAlarmMarkRepaintsTheMarkAlone)
{
    useDemoSite();
    open();
    idle(3 * 60 * 1000); // a patrol: values shown, the marks of alarmed stations blink
    QCoreApplication::processEvents();
    MapCanvas* map = window->map();
    QRegion marks;
    QRegion others;
    for (int slot = 1; slot <= window->stationTable().count(); ++slot) {
        if (window->model().station(slot).alarmMarkVisible)
            marks += map->alarmMarkRect(slot);
        others += map->labelRect(slot);
        others += map->popupRect(slot);
    }
    ASSERT_FALSE(marks.isEmpty());
    EventWatch watch(map);
    idle(500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.painted.isEmpty());
    EXPECT_TRUE(watch.painted.subtracted(marks).isEmpty());
    EXPECT_FALSE(watch.painted.intersects(others));
}
