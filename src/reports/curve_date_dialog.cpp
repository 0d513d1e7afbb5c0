/*
 * Builds the modal date dialog: a calendar starting on today, a prompt label, a boxed label with
 * the chosen date and an OK button that accepts. The caller calls setUp() for its start or end
 * date, runs the dialog and reads chosenText(). A click on a day writes that day into the boxed
 * label as yyyy-mm-dd, while setUp() first fills the label in the system's short format.
 */
#include "reports/curve_date_dialog.h"

#include "reports/curve_texts.h"
#include "reports/curve_view.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

CurveDateDialog::CurveDateDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRiLi"));
    setModal(true);
    calendar_ = new QCalendarWidget(this);
    // Month and day names in Chinese, as every other text of the program.
    calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    QFont font = calendar_->font();
    font.setPointSize(10);
    calendar_->setFont(font);
    calendar_->setSelectedDate(QDate::currentDate());
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameShape(QFrame::Box);
    label1_->setMinimumWidth(110);
    ok_ = new QPushButton(curve_texts::confirm(), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));

    auto* row = new QHBoxLayout;
    row->addWidget(label2_);
    row->addWidget(label1_);
    row->addStretch();
    row->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addLayout(row);

    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        label1_->setText(curve_view::dateText(date));
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void CurveDateDialog::setUp(int index, const QDate& date)
{
    index_ = index;
    // Index 0 gets the start-date texts; any other index gets the end-date texts.
    setWindowTitle(index == 0 ? curve_texts::startDateCaption() : curve_texts::endDateCaption());
    label2_->setText(index == 0 ? curve_texts::startDatePrompt() : curve_texts::endDatePrompt());
    // An invalid date leaves the calendar where it was, on today or on the last choice.
    if (date.isValid())
        calendar_->setSelectedDate(date);
    label1_->setText(QLocale::system().toString(calendar_->selectedDate(), QLocale::ShortFormat));
}

QString CurveDateDialog::chosenText() const
{
    // The label may still show the short form of the system; the caller
    // always gets yyyy-mm-dd, the form its date labels hold.
    return curve_view::dateText(calendar_->selectedDate());
}
