#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// frmRiLi, the date dialog of the curve, report and daily-rate windows: a
// month calendar, the prompt `Label2`, the chosen date `Label1` (bordered)
// and "确 定". It is set up for the caller's start (index 0) or end (index 1)
// date; only "确 定" gives a result, closing it otherwise changes nothing.
class DateDialog : public QDialog {
    Q_OBJECT
public:
    // The calendar on `current` (today when that is no date).
    DateDialog(int index, const QDate& current, QWidget* parent = nullptr);

    // The date chosen with "确 定"; invalid when the dialog was closed otherwise.
    QDate chosenDate() const { return chosen_; }

    QCalendarWidget* calendar() const { return calendar_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QPushButton* cmdOK() const { return ok_; }

private:
    QCalendarWidget* calendar_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QPushButton* ok_ = nullptr;
    QDate chosen_;
};
