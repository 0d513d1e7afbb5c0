#include "reports/date_dialog.h"

#include "reports/curve_texts.h"
#include "reports/curve_view.h"
#include "shell/ui_units.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

DateDialog::DateDialog(int index, const QDate& current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    namespace T = curve_texts;
    setObjectName(QStringLiteral("frmRiLi"));
    setModal(true);
    setWindowTitle(index == 0 ? T::startDateCaption() : T::endDateCaption());
    setFont(songFont(10));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthView1"));
    // Month and day names in Chinese, as every other text of the program.
    calendar_->setLocale(chinese);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // 4200 × 2900 twips, or as much more as the calendar needs to show all
    // seven days in its font; what is below and right of it moves along.
    const QRect area = twipsRect(120, 120, 4200, 2900);
    const QSize grow(std::max(0, calendar_->sizeHint().width() - area.width()),
                     std::max(0, calendar_->sizeHint().height() - area.height()));
    calendar_->setGeometry(QRect(area.topLeft(), area.size() + grow));
    const auto below = [&grow](const QRect& r) { return r.translated(0, grow.height()); };
    label2_ = new QLabel(index == 0 ? T::startDatePrompt() : T::endDatePrompt(), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(below(twipsRect(120, 3140, 2000, 330)));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(below(twipsRect(2160, 3110, 1200, 390)));
    // The short form of a Chinese desktop until a day is clicked.
    label1_->setText(chinese.toString(calendar_->selectedDate(), QLocale::ShortFormat));
    ok_ = new QPushButton(T::confirm(), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setGeometry(below(twipsRect(3460, 3080, 860, 450)).translated(grow.width(), 0));
    ok_->setDefault(true);
    const auto showDay = [this](const QDate& day) { label1_->setText(curve_view::dateText(day)); };
    connect(calendar_, &QCalendarWidget::clicked, this, showDay);
    connect(calendar_, &QCalendarWidget::activated, this, showDay);
    connect(ok_, &QPushButton::clicked, this, [this] {
        chosen_ = calendar_->selectedDate();
        accept();
    });
    setFixedSize(twipsRect(0, 0, 4440, 3660).size() + grow);
}
