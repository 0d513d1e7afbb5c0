/*
 * A modal date picker for the report windows. The calendar starts on the given date, or on today
 * when that date is invalid. Clicking or activating a day echoes it as yyyy-MM-dd into Label1.
 * Only the OK button stores the calendar's selection in chosen_ and accepts, so closing any other
 * way leaves chosen_ invalid.
 */
#include "reports/report_date_dialog.h"

#include "reports/report_texts.h"
#include "shell/ui_units.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

ReportDateDialog::ReportDateDialog(int index, const QDate& current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    namespace T = report_texts;
    setObjectName(QStringLiteral("frmRiLi"));
    setWindowTitle(index == 0 ? T::startDateCaption() : T::endDateCaption());
    setFont(songFont(10));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthView1"));
    calendar_->setGeometry(twipsRect(120, 120, 4200, 2900));
    calendar_->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    label2_ = new QLabel(index == 0 ? T::startDatePrompt() : T::endDatePrompt(), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(twipsRect(120, 3140, 2000, 330));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(twipsRect(2160, 3110, 1200, 390));
    // The first text uses the Chinese short date form, while clicks write yyyy-MM-dd, so the
    // label's format changes after the first click.
    label1_->setText(QLocale(QLocale::Chinese, QLocale::China)
                         .toString(calendar_->selectedDate(), QLocale::ShortFormat));
    ok_ = new QPushButton(T::okButton(), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setGeometry(twipsRect(3460, 3080, 860, 450));
    ok_->setDefault(true);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        label1_->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& day) {
        label1_->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The calendar's selection is taken rather than Label1's text, so a selection moved by
        // keyboard without a click also counts.
        chosen_ = calendar_->selectedDate();
        accept();
    });
    // The size is fixed so the twips layout above stays as placed.
    setFixedSize(twipsRect(0, 0, 4440, 3660).size());
}
