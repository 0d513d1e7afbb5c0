#pragma once

#include "acquisition/main_screen_model.h"
#include "ui/main/steady_label_window.h"

#include <QFrame>

#include <array>

class QLabel;

// The status bar `StatusBar1` of the main screen: nine panels. 1 "站点号:",
// 2 the StationSlot, 3 "日期:", 4 the date, 5 "时刻:", 6 the time, 7 the
// interval and countdown or the internet indicator, 8 the red warning while
// readings are not saved, 9 the version.
class StatusPanels : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanels(MainScreenModel& model, QWidget* parent = nullptr);

    // Panel 1..9 as shown.
    QString panelText(int panel) const;
    QLabel* panel(int panel) const { return panels_.at(std::size_t(panel - 1)); }
    void setVersionText(const QString& text);

private:
    void refresh();

    MainScreenModel& model_;
    std::array<SteadyLabel*, 9> panels_{};
    QLabel* internetIcon_ = nullptr;
    QPixmap internetPictures_[2];
    int shownPicture_ = -1;
};
