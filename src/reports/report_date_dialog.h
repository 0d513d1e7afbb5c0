#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The date dialog of the report windows: a month calendar, the prompt
// `Label2`, the chosen date `Label1` (bordered) and "确 定". Index 0 sets the
// start date, 1 the end date; only "确 定" gives a result.
class ReportDateDialog : public QDialog {
    Q_OBJECT
public:
    ReportDateDialog(int index, const QDate& current, QWidget* parent = nullptr);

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
