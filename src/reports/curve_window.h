#pragma once

#include "common/clock.h"
#include "reports/curve_view.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class AppContext;
class CurveChart;
class DateDialog;
class CurveSurface;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class QTextEdit;
class StationTable;

// frm温度曲线: the eight temperature curves of one station over a run of
// days. The chart itself is drawn by CurveChart; this window holds the
// choices (station, dates, zoom, sensors), moves the picture (scroll bar,
// drag), refreshes it every minute when asked, prints it and saves it as a
// picture file.
class CurveWindow : public QWidget {
    Q_OBJECT
public:
    CurveWindow(Clock& clock, const AppContext& context, const StationTable& stations,
                int openingStation, QWidget* parent = nullptr);
    ~CurveWindow() override;

    // Opens the window modeless and maximised for the station selected on
    // the main screen (the first station when none is selected). A window
    // already open under `parent` is brought forward instead.
    static CurveWindow* open(Clock& clock, const AppContext& context, const StationTable& stations,
                             QWidget* parent);

    // The first and last day with a usable reading of the opening station;
    // false when it has none.
    bool GetFirstandEndDate(QDate& first, QDate& last) const;

    // The operations behind the buttons (also driven by tests).
    void redraw();
    void moveToStart();   // cmdMove2Start "|<"
    void stepBack();      // "<< "
    void stepForward();   // ">>"
    void setToday();      // "设为今日"
    void toLeftEnd();     // Cmd2L
    void toRightEnd();    // Cmd2R
    void chooseDate(int index);
    void print(bool halfWidth);
    void saveToFile();
    void dragPicture(int pressedX, int releasedX); // pixels of the surface

    // The platform dialogs, replaceable for tests.
    std::function<bool(QPrinter&)> choosePrinter;
    std::function<bool(const QString& text, const QString& title)> ask; // yes/no
    std::function<void(const QString& text, const QString& title)> message;
    std::function<QString(QString* selectedFilter)> chooseFile;
    // Runs the date dialog; true when it was closed with "确 定".
    std::function<bool(DateDialog&)> runDateDialog;

    // The controls.
    CurveSurface* Picture1() const { return picture_; }
    QFrame* chartFrame() const { return chartFrame_; }
    QScrollBar* HScroll1() const { return hScroll_; }
    QWidget* FrameBoot() const { return frameBoot_; }
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* Combo2() const { return combo2_; }
    // What the curves show: "温度" (the default), then the quantities other
    // parts of the program offer (curveQuantities()).
    QComboBox* Combo3() const { return combo3_; }
    QLabel* Label1(int index) const { return dateLabels_[static_cast<size_t>(index)]; }
    QCheckBox* Check1() const { return check1_; }
    QCheckBox* Check2(int k) const { return sensors_[static_cast<size_t>(k)]; }
    QTextEdit* Text1() const { return text1_; }
    QPushButton* button(const QString& objectName) const;

    // State after the last drawing.
    const CurveChart* chart() const;
    int dayCount() const { return dayCount_; }
    int zoomUsed() const { return zoomUsed_; }
    // The left of the picture in its frame (twips).
    int pictureLeft() const { return pictureLeft_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildSettings();
    QWidget* buildOutput();
    QPushButton* addButton(QWidget* parent, const QString& name, const QString& text,
                           const QString& tip = QString());
    void firstDraw();
    void timedRefresh();
    void setRange(const curve_view::DateRange& range);
    curve_view::DateRange range() const;
    QString sensorMask() const;
    void placePicture(int left);
    int frameWidth() const;
    void scrolled(int value);
    void writePictureFile(const QString& path, const QString& selectedFilter);

    Clock& clock_;
    const AppContext& context_;
    const StationTable& stations_;
    int openingStation_;
    Clock::TimerId timer1_ = 0;
    Clock::TimerId timer2_ = 0;

    std::shared_ptr<const CurveChart> chart_;
    int dayCount_ = 0;
    int zoomUsed_ = 0;
    int pictureLeft_ = 0;

    QFrame* chartFrame_ = nullptr;
    CurveSurface* picture_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QWidget* frameBoot_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    std::array<QLabel*, 2> dateLabels_{};
    QCheckBox* check1_ = nullptr;
    std::array<QCheckBox*, 8> sensors_{};
    QTextEdit* text1_ = nullptr;
};
