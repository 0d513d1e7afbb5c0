#pragma once

#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// frmRiLi, the date dialog of the chart, report and daily-rate windows: a
// month calendar, a prompt, the chosen date and "确 定". The caller sets it
// up for one of its date labels, runs it, and on acceptance takes chosenText()
// into that label.
class CurveDateDialog : public QDialog {
    Q_OBJECT
public:
    explicit CurveDateDialog(QWidget* parent = nullptr);

    // Caption and prompt for the caller's start (index 0) or end (index 1)
    // date, the calendar on `date`.
    void setUp(int index, const QDate& date);
    int index() const { return index_; }
    // The chosen date as yyyy-mm-dd.
    QString chosenText() const;

    QCalendarWidget* calendar() const { return calendar_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QPushButton* cmdOK() const { return ok_; }

private:
    QCalendarWidget* calendar_;
    QLabel* label1_;
    QLabel* label2_;
    QPushButton* ok_;
    int index_ = 0;
};
