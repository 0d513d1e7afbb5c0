/*
 * Builds the temperature-curve window and drives its drawing. The constructor lays out the chart
 * frame with its dragging surface, the scroll bar under it, and the settings, output and exit
 * controls at the bottom; it then fills the station and zoom lists and starts two clock timers.
 * Each redraw reads the date labels, the station, the zoom, the sensor boxes and the curve content
 * into a CurveRequest, loads a CurveChart, hands it to the surface and places the picture using
 * curve_view's rules. After that, the scroll bar and drags only move the picture. Stepping the
 * dates or setting today only rewrites the date labels, which take effect at the next redraw.
 */
#include "reports/curve_window.h"

#include "common/app_context.h"
#include "common/text_number.h"
#include "config/station_table.h"
#include "reports/curve_chart.h"
#include "reports/curve_surface_window.h"
#include "reports/curve_texts.h"
#include "reports/date_dialog.h"
#include "shell/show_msg_window.h"
#include "storage/curve_readings.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// At 15 twips per pixel, 500 twips becomes 33 pixels by integer division.
constexpr int kPictureTop = 500;   // twips below the frame's top
constexpr int kFrameHeight = 6800; // twips
constexpr int kTwips = 15;         // twips per pixel

// The short colour line beside a sensor's check box.
class ColourLine : public QWidget {
public:
    // A fixed 24 × 8 pixel strip that draws only its colour.
    ColourLine(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setFixedSize(24, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(colour_, 2));
        // A 2-pixel line across the full width at half the height.
        p.drawLine(0, height() / 2, width(), height() / 2);
    }

private:
    QColor colour_;
};

} // namespace

CurveWindow::CurveWindow(Clock& clock, const AppContext& context, const StationTable& stations,
                         int openingStation, QWidget* parent)
    : QWidget(parent, Qt::Window), clock_(clock), context_(context), stations_(stations),
      openingStation_(openingStation)
{
    setObjectName(QString::fromUtf8("frm温度曲线"));
    // The window deletes itself when closed; the destructor cancels both timers so their callbacks
    // do not run on a deleted window.
    setAttribute(Qt::WA_DeleteOnClose);
    // ask returns true only when Yes is pressed; message, ask and runDateDialog are set here to
    // modal boxes and the dialog's exec.
    ask = [this](const QString& text, const QString& title) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    message = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    runDateDialog = [](DateDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    buildControls();

    // Opening: the last ten days, the opening station, zoom 100, the
    // sensors' colours; the first drawing follows a second later.
    setRange(curve_view::openingRange(clock_.now().date()));
    // Combo1 is editable, so setCurrentText sets the edit text even when the opening station is
    // not in the list.
    combo1_->addItems(curve_view::stationEntries(stations_));
    combo1_->setCurrentText(QString::number(openingStation_));
    combo2_->addItems(curve_view::zoomEntries());
    combo2_->setCurrentText(QStringLiteral("100"));
    // The handle is set back to 0 once the timer has fired, before the first drawing.
    timer1_ = clock_.singleShot(1000, [this] {
        timer1_ = 0;
        firstDraw();
    });
    // This fires every 60 seconds, but timedRefresh does nothing unless Check1 is ticked.
    timer2_ = clock_.repeating(60000, [this] { timedRefresh(); });
}

CurveWindow::~CurveWindow()
{
    clock_.cancel(timer1_);
    clock_.cancel(timer2_);
}

CurveWindow* CurveWindow::open(Clock& clock, const AppContext& context,
                               const StationTable& stations, QWidget* parent)
{
    // One curve window at a time: asking again brings the open one forward.
    // A closed window is on its way out (it deletes itself) and is not reused.
    const auto existing =
        parent ? parent->findChildren<CurveWindow*>(QString(), Qt::FindDirectChildrenOnly)
               : QList<CurveWindow*>();
    for (CurveWindow* window : existing)
        if (window->isVisible()) {
            window->showMaximized();
            window->raise();
            window->activateWindow();
            return window;
        }
    int station = 0;
    // The station is taken from the selected slot's record if there is one, otherwise from the
    // first present slot, and is 0 when there are none.
    if (const auto record = stations.record(stations.selectedSlot()))
        station = record->number();
    else if (const std::vector<int> present = stations.presentSlots(); !present.empty())
        station = stations.record(present.front())->number();
    // Giving the window its parent is what lets the next call find it; without a parent the
    // existing list is empty and every call opens a new window.
    auto* window = new CurveWindow(clock, context, stations, station, parent);
    window->showMaximized();
    return window;
}

QPushButton* CurveWindow::addButton(QWidget* parent, const QString& name, const QString& text,
                                    const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

QPushButton* CurveWindow::button(const QString& objectName) const
{
    // Searches all descendants by object name and returns nullptr when none is found.
    return findChild<QPushButton*>(objectName);
}

void CurveWindow::buildControls()
{
    chartFrame_ = new QFrame(this);
    chartFrame_->setObjectName(QStringLiteral("chartFrame"));
    chartFrame_->setFrameShape(QFrame::NoFrame);
    auto* caption = new QLabel(curve_texts::chartFrame(), chartFrame_);
    caption->move(8, 8);
    picture_ = new CurveSurface(chartFrame_);
    // The height is rounded up to whole pixels; the width here is the window's width before the
    // resize at the end of buildControls.
    picture_->setGeometry(0, kPictureTop / kTwips, width(),
                          (CurveGeometry::kSurfaceHeight + kTwips - 1) / kTwips);
    connect(picture_, &CurveSurface::dragged, this, &CurveWindow::dragPicture);

    // What the curves show, beside the frame's caption above the picture.
    auto* quantityLabel = new QLabel(curve_texts::quantityChoice(), chartFrame_);
    quantityLabel->move(caption->x() + caption->sizeHint().width() + 24, caption->y());
    combo3_ = new QComboBox(chartFrame_);
    combo3_->setObjectName(QStringLiteral("Combo3"));
    // Index 0 is the temperature, and the curve quantities follow from index 1, which is why
    // redraw subtracts 1 from the index.
    combo3_->addItem(curve_texts::temperatureQuantity());
    for (const CurveQuantity& quantity : curveQuantities())
        combo3_->addItem(quantity.name);
    combo3_->adjustSize();
    combo3_->move(quantityLabel->x() + quantityLabel->sizeHint().width() + 4,
                  caption->y() + (caption->sizeHint().height() - combo3_->height()) / 2);
    // activated is emitted only for a choice the user makes, not for a change made in code.
    connect(combo3_, qOverload<int>(&QComboBox::activated), this, [this] { redraw(); });

    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    // The range stays 0 … 0 until a drawable chart sets it.
    hScroll_->setRange(0, 0);
    connect(hScroll_, &QScrollBar::valueChanged, this, &CurveWindow::scrolled);

    frameBoot_ = new QWidget(this);
    frameBoot_->setObjectName(QStringLiteral("FrameBoot"));
    auto* boot = new QHBoxLayout(frameBoot_);
    boot->addWidget(buildSettings());
    boot->addWidget(buildOutput());
    auto* exit = addButton(frameBoot_, QStringLiteral("cmdExit"), curve_texts::exitButton());
    exit->setMinimumHeight(60);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    boot->addWidget(exit, 0, Qt::AlignVCenter);
    frameBoot_->adjustSize();
    // The frame's 6800 twips come to 453 pixels; the window adds 20 pixels and the bottom group's
    // height below that.
    resize(1200, kFrameHeight / kTwips + 20 + frameBoot_->sizeHint().height());
}

QWidget* CurveWindow::buildSettings()
{
    auto* group = new QGroupBox(curve_texts::settingsGroup(), frameBoot_);
    auto* grid = new QGridLayout(group);

    combo1_ = new QComboBox(group);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo2_ = new QComboBox(group);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setEditable(true);
    grid->addWidget(new QLabel(curve_texts::stationLabel(), group), 0, 0);
    grid->addWidget(combo1_, 0, 1);
    grid->addWidget(new QLabel(curve_texts::zoomLabel(), group), 0, 2);
    grid->addWidget(combo2_, 0, 3);
    // Only the station list redraws when changed; a new zoom in Combo2 takes effect at the next
    // redraw.
    connect(combo1_, qOverload<int>(&QComboBox::activated), this, [this] { redraw(); });

    const QString tips[2] = {curve_texts::startTip(), curve_texts::endTip()};
    const QString captions[2] = {curve_texts::startLabel(), curve_texts::endLabel()};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(group);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setToolTip(tips[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setCursor(Qt::PointingHandCursor);
        // Clicking a date label is caught by eventFilter, which opens the date dialog for it.
        label->installEventFilter(this);
        // Index 0 is the start label and index 1 the end label, the order that range and
        // chooseDate use.
        dateLabels_[static_cast<size_t>(i)] = label;
        grid->addWidget(new QLabel(captions[i], group), 1, 2 * i);
        grid->addWidget(label, 1, 2 * i + 1);
    }

    auto* moves = new QHBoxLayout;
    const struct {
        const char* name;
        QString text;
        QString tip;
        void (CurveWindow::*slot)();
    } buttons[] = {
        {"cmdMove2Start", curve_texts::moveToStart(), curve_texts::moveToStartTip(),
         &CurveWindow::moveToStart},
        {"cmdMoveLeft", curve_texts::moveLeft(), curve_texts::moveLeftTip(), &CurveWindow::stepBack},
        {"cmdMoveright", curve_texts::moveRight(), curve_texts::moveRightTip(),
         &CurveWindow::stepForward},
        {"cmdToday", curve_texts::today(), QString(), &CurveWindow::setToday},
        {"Cmd_刷新", curve_texts::refresh(), QString(), &CurveWindow::redraw},
        {"Cmd2L", curve_texts::toLeftEnd(), curve_texts::toLeftEndTip(), &CurveWindow::toLeftEnd},
        {"Cmd2R", curve_texts::toRightEnd(), curve_texts::toRightEndTip(),
         &CurveWindow::toRightEnd},
    };
    for (const auto& b : buttons) {
        auto* button = addButton(group, QString::fromUtf8(b.name), b.text, b.tip);
        // stepBack, stepForward and setToday only rewrite the labels; the other slots redraw the
        // chart.
        connect(button, &QPushButton::clicked, this, b.slot);
        moves->addWidget(button);
    }
    check1_ = new QCheckBox(curve_texts::timedRefresh(), group);
    check1_->setObjectName(QStringLiteral("Check1"));
    moves->addWidget(check1_);
    grid->addLayout(moves, 2, 0, 1, 4);

    auto* sensors = new QHBoxLayout;
    sensors->addWidget(new QLabel(curve_texts::sensorChoice(), group));
    for (int k = 1; k <= 8; ++k) {
        auto* box = new QCheckBox(QStringLiteral("%1#").arg(k), group);
        // The boxes are named Check2_0 … Check2_7 for sensors 1 … 8, and sensorMask reads them in
        // that order.
        box->setObjectName(QStringLiteral("Check2_%1").arg(k - 1));
        // All eight start ticked, so the first mask is "11111111".
        box->setChecked(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, sensorColour(k));
        palette.setColor(QPalette::ButtonText, sensorColour(k));
        box->setPalette(palette);
        sensors_[static_cast<size_t>(k - 1)] = box;
        auto* colourLine = new ColourLine(sensorColour(k), group);
        colourLine->setObjectName(QStringLiteral("Line1_%1").arg(k - 1));
        sensors->addWidget(colourLine);
        sensors->addWidget(box);
    }
    sensors->addStretch();
    grid->addLayout(sensors, 3, 0, 1, 4);

    text1_ = new QTextEdit(group);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setPlainText(curve_texts::resultPrefix());
    text1_->setFixedHeight(48);
    grid->addWidget(text1_, 4, 0, 1, 4);
    return group;
}

QWidget* CurveWindow::buildOutput()
{
    auto* group = new QGroupBox(curve_texts::outputGroup(), frameBoot_);
    auto* column = new QVBoxLayout(group);
    auto* full = addButton(group, QStringLiteral("CmdPrn"), curve_texts::printFull());
    auto* half = addButton(group, QStringLiteral("cmdPrnHalf"), curve_texts::printHalf());
    auto* file = addButton(group, QStringLiteral("cmd2Bmp"), curve_texts::toPictureFile());
    connect(full, &QPushButton::clicked, this, [this] { print(false); });
    connect(half, &QPushButton::clicked, this, [this] { print(true); });
    connect(file, &QPushButton::clicked, this, &CurveWindow::saveToFile);
    column->addWidget(full);
    column->addWidget(half);
    column->addWidget(file);
    return group;
}

void CurveWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame spans the window's width and is 453 pixels high; the picture inside it may be
    // wider and is moved by placePicture.
    chartFrame_->setGeometry(0, 0, width(), kFrameHeight / kTwips);
    picture_->setFixedHeight((CurveGeometry::kSurfaceHeight + kTwips - 1) / kTwips);
    const int scrollTop = chartFrame_->height();
    hScroll_->setGeometry(0, scrollTop, width(), hScroll_->sizeHint().height());
    const QSize boot = frameBoot_->sizeHint();
    // The bottom group is centred under the scroll bar with a 4-pixel gap; in a window narrower
    // than the group it starts at 0 and is cut to the window's width.
    frameBoot_->setGeometry(std::max(0, (width() - boot.width()) / 2),
                            hScroll_->geometry().bottom() + 4, std::min(width(), boot.width()),
                            boot.height());
    // Without a chart the surface follows the window's width; once a chart exists, redraw sets the
    // surface width instead.
    if (!chart_)
        picture_->resize(width(), picture_->height());
}

bool CurveWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on either date label opens the dialog for that label and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i)
            if (watched == dateLabels_[static_cast<size_t>(i)]) {
                chooseDate(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

const CurveChart* CurveWindow::chart() const
{
    return chart_.get();
}

curve_view::DateRange CurveWindow::range() const
{
    // A label that does not hold yyyy-MM-dd text gives an invalid date, which redraw turns into a
    // day count of 0.
    return {curve_view::dateOfText(dateLabels_[0]->text()),
            curve_view::dateOfText(dateLabels_[1]->text())};
}

void CurveWindow::setRange(const curve_view::DateRange& range)
{
    dateLabels_[0]->setText(curve_view::dateText(range.start));
    dateLabels_[1]->setText(curve_view::dateText(range.end));
}

QString CurveWindow::sensorMask() const
{
    QString mask;
    // Sensor 1 comes first; for example, with only sensors 2 and 5 unticked the mask is
    // "10110111".
    for (const QCheckBox* box : sensors_)
        mask += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

int CurveWindow::frameWidth() const
{
    return chartFrame_->width() * kTwips;
}

void CurveWindow::placePicture(int left)
{
    // The left is kept exactly in twips, while the surface is moved in whole pixels: -8346 twips
    // moves it to -556.
    pictureLeft_ = left;
    picture_->move(left / kTwips, kPictureTop / kTwips);
}

void CurveWindow::redraw()
{
    const curve_view::DateRange dates = range();
    CurveRequest request;
    request.station = leadingInt(combo1_->currentText());
    request.margin = 20;
    request.offsetY = 0;
    request.endDate = dates.end;
    // A day count of 0 is sent when either date fails to parse.
    request.dayCount = dates.start.isValid() && dates.end.isValid() ? curve_view::dayCount(dates) : 0;
    request.mask = sensorMask();

    const curve_view::ZoomChoice zoom = curve_view::parseZoom(combo2_->currentText());
    // An "A" text that is not a paper fit leaves the chart, the result box and the picture as they
    // were.
    if (zoom.kind == curve_view::ZoomChoice::Nothing)
        return;
    FrmShowMsg* wait = nullptr;
    if (zoom.kind == curve_view::ZoomChoice::PaperFit) {
        // While a paper fit loads, the surface is hidden and a wait notice is shown; both are
        // reversed after the chart is set.
        picture_->hide();
        wait = FrmShowMsg::showNotice(curve_texts::pleaseWait());
        request.zoom = curve_view::paperFitZoom(zoom.targetWidth, request.dayCount);
    } else {
        request.zoom = zoom.zoom;
    }

    auto chart = std::make_shared<CurveChart>(CurveChart::load(context_, request, curveMarks()));
    // Index 0, the temperature, gives -1 here and adds no series.
    const int quantity = combo3_->currentIndex() - 1;
    if (chart->drawable() && quantity >= 0 && quantity < static_cast<int>(curveQuantities().size()))
        chart->setSeries(
            curveQuantities()[static_cast<size_t>(quantity)].load(context_, chart->geometry()));
    chart_ = std::move(chart);
    dayCount_ = request.dayCount;
    zoomUsed_ = request.zoom;
    text1_->setPlainText(chart_->resultText());
    picture_->setChart(chart_);
    if (wait) {
        picture_->show();
        wait->hide();
    }

    // A chart that cannot be drawn leaves the surface at the frame's width, with no scrolling and
    // its left at 0.
    if (!chart_->drawable()) {
        picture_->resize(chartFrame_->width(), picture_->height());
        hScroll_->setRange(0, 0);
        placePicture(0);
        return;
    }
    const int pictureWidth = chart_->surfaceWidth();
    // The surface width is rounded up to whole pixels.
    picture_->resize((pictureWidth + kTwips - 1) / kTwips, picture_->height());
    const CurveMarks& marks = curveMarks();
    // The last reading and chart end positions are read from curveMarks after the chart has
    // loaded.
    const curve_view::Placement place = curve_view::placementAfterDrawing(
        frameWidth(), pictureWidth, dayCount_, marks.lastReadingX, marks.chartEndX);
    placePicture(place.left);
    if (place.centred) {
        hScroll_->setRange(0, 0);
        hScroll_->setValue(0);
        return;
    }
    // Setting the range or the value moves the picture by the scroll rule
    // when the value changes, as a user's scroll would.
    hScroll_->setRange(0, place.scrollMax);
    hScroll_->setValue(place.scrollValue);
    // When the value does not change, no scroll happens and place.left stays; either way the left
    // is then clamped so the picture covers the frame.
    placePicture(curve_view::clampLeft(pictureLeft_, frameWidth(), pictureWidth));
}

void CurveWindow::scrolled(int value)
{
    if (!chart_ || !chart_->drawable())
        return;
    placePicture(curve_view::scrolledLeft(value, chart_->surfaceWidth(), dayCount_, frameWidth()));
}

void CurveWindow::dragPicture(int pressedX, int releasedX)
{
    if (!chart_ || !chart_->drawable())
        return;
    // The surface reports the drag in pixels, so both x values are converted to twips before the
    // rule is applied.
    placePicture(curve_view::draggedLeft(pictureLeft_, pressedX * kTwips, releasedX * kTwips,
                                         frameWidth(), chart_->surfaceWidth()));
}

bool CurveWindow::GetFirstandEndDate(QDate& first, QDate& last) const
{
    // The span is always that of openingStation_, the station the window opened with, whatever
    // Combo1 shows now.
    const std::optional<UsableSpan> span = usableReadingSpan(context_, openingStation_);
    if (!span)
        return false;
    const curve_view::DateRange dates = curve_view::rangeOfMyIds(span->firstMyId, span->lastMyId);
    first = dates.start;
    last = dates.end;
    return true;
}

void CurveWindow::firstDraw()
{
    // The today range is set first, so that it stays when moveToStart finds no usable span.
    setToday();
    moveToStart();
}

void CurveWindow::timedRefresh()
{
    if (!check1_->isChecked())
        return;
    setToday();
    redraw();
}

void CurveWindow::moveToStart()
{
    // A station without usable readings keeps the dates it has.
    QDate first;
    QDate last;
    if (GetFirstandEndDate(first, last))
        setRange({first, last});
    redraw();
    // Setting the value to 0 after the redraw moves the picture to its left end whenever the value
    // changes.
    hScroll_->setValue(0);
}

void CurveWindow::stepBack()
{
    setRange(curve_view::stepBack(range()));
}

void CurveWindow::stepForward()
{
    setRange(curve_view::stepForward(range()));
}

void CurveWindow::setToday()
{
    setRange(curve_view::todayRange(clock_.now().date()));
}

void CurveWindow::toLeftEnd()
{
    redraw();
    hScroll_->setValue(0);
}

void CurveWindow::toRightEnd()
{
    redraw();
    // The maximum is dayCount - 1, set by the redraw just before, so this shows the chart's right
    // end.
    hScroll_->setValue(hScroll_->maximum());
}

void CurveWindow::chooseDate(int index)
{
    // The dialog opens with the clicked label's current date; the index selects the start or end
    // caption.
    DateDialog dialog(
        index, curve_view::dateOfText(dateLabels_[static_cast<size_t>(index)]->text()), this);
    // The label takes the calendar's date as yyyy-mm-dd, the form the date
    // labels hold (the dialog's own label may still show the short form).
    if (runDateDialog(dialog))
        dateLabels_[static_cast<size_t>(index)]->setText(
            curve_view::dateText(dialog.calendar()->selectedDate()));
    // The chart is redrawn even when the dialog is cancelled.
    redraw();
}
