#pragma once

#include "common/app_context.h"
#include "common/clock.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class StationTable;

// What the report windows share: the list `List1`, the station list `Combo1`,
// the two date labels `Label1`(0)/(1) that open the date dialog, "刷 新", the
// result box `Text1`, the output group and "退 出", and `Timer1`, which fills
// the list once about a second after opening. The window opens on the last
// 20 days up to today.
class ReportBaseWindow : public QWidget {
    Q_OBJECT
public:
    ~ReportBaseWindow() override;

    QDate startDate() const;
    QDate endDate() const;
    void setDates(const QDate& start, const QDate& end);
    // The leading number of the station list text.
    int stationNumber() const;
    void setStationText(const QString& text);

    // Asks for a date (index 0 start, 1 end); a modal dialog unless replaced.
    // An invalid date: nothing chosen.
    std::function<QDate(int index, const QDate& current)> chooseDate;
    // Message boxes (text, title).
    std::function<void(const QString&, const QString&)> messageBox;

    // Fills the list for the current choice.
    virtual void refresh() = 0;

    QListWidget* List1() const { return list_; }
    QComboBox* Combo1() const { return combo_; }
    QLabel* Label1(int index) const { return dateLabels_[static_cast<std::size_t>(index)]; }
    QPushButton* refreshButton() const { return refresh_; }
    QPlainTextEdit* Text1() const { return text1_; }
    QLabel* resultLabel() const { return resultLabel_; }
    QGroupBox* outputGroup() const { return output_; }
    QPushButton* cmdExit() const { return exit_; }
    bool timerPending() const { return timer_ != 0; }

protected:
    // `stationNumbers` in slot order; `withAll` adds "999所有站点".
    ReportBaseWindow(Clock& clock, const AppContext& ctx, const QList<int>& stationNumbers,
                     bool withAll, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void dateLabelClicked(int index);

    Clock& clock_;
    const AppContext& ctx_;

private:
    QListWidget* list_ = nullptr;
    QComboBox* combo_ = nullptr;
    std::array<QLabel*, 2> dateLabels_{};
    QPushButton* refresh_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QGroupBox* output_ = nullptr;
    QPushButton* exit_ = nullptr;
    Clock::TimerId timer_ = 0;
};

// The station numbers of the table's slots, in slot order, and the number of
// the selected slot's station (0 when none is selected).
QList<int> stationNumbersOf(const StationTable& table);
int selectedStationNumber(const StationTable& table);
