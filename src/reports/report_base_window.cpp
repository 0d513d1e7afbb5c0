/*
 * The shared frame of the report windows. The constructor builds the list, the station combo, two
 * clickable date labels, the result box, the output group and the exit button. It wires the
 * refresh button, combo activation and date clicks to the subclass's refresh, and schedules one
 * refresh through the injected Clock about a second after opening. The dates exist only as
 * yyyy-MM-dd text in the two labels, and startDate and endDate parse whatever setDates and the
 * date chooser wrote there. The pending timer id is reset when the timer fires, and cancelled in
 * the destructor if it never did.
 */
#include "reports/report_base_window.h"

#include "common/text_number.h"
#include "config/station_table.h"
#include "reports/date_dialog.h"
#include "reports/report_list.h"
#include "reports/report_texts.h"
#include "shell/ui_units.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The opening range runs from 20 days before today up to today.
constexpr int kDaysShown = 20;

QLabel* captionAt(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    // Every caption is 300 twips high; the caller gives its position and width.
    label->setGeometry(twipsRect(left, top, width, 300));
    return label;
}

} // namespace

QList<int> stationNumbersOf(const StationTable& table)
{
    QList<int> numbers;
    for (int slot : table.presentSlots())
        numbers << table.record(slot)->number();
    return numbers;
}

int selectedStationNumber(const StationTable& table)
{
    const auto record = table.record(table.selectedSlot());
    // No record for the selected slot gives 0.
    return record ? record->number() : 0;
}

ReportBaseWindow::ReportBaseWindow(Clock& clock, const AppContext& ctx,
                                   const QList<int>& stationNumbers, bool withAll, QWidget* parent)
    : QWidget(parent, Qt::Window), clock_(clock), ctx_(ctx)
{
    namespace T = report_texts;
    setFont(songFont(9));
    // The default chooser runs the date dialog modally; a cancel returns an invalid QDate, which
    // dateLabelClicked treats as no choice.
    chooseDate = [this](int index, const QDate& current) {
        DateDialog dialog(index, current, this);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenDate() : QDate();
    };
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setGeometry(twipsRect(60, 60, 10215, 4740));
    // The lines line up in columns: a fixed-pitch face whose Chinese
    // characters are two Latin characters wide.
    QFont mono = songFont(9);
    // Families are tried in order; the TypeWriter hint and fixed pitch keep columns aligned if
    // none of them is installed.
    mono.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("新宋体"),
                      QStringLiteral("Noto Sans Mono CJK SC"),
                      QStringLiteral("Noto Sans Mono CJK")});
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    list_->setFont(mono);

    auto* settings = new QGroupBox(T::settingsGroup(), this);
    settings->setGeometry(twipsRect(60, 4900, 6500, 1950));
    captionAt(settings, T::stationLabel(), 120, 330, 1000);
    combo_ = new QComboBox(settings);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditable(true);
    combo_->setGeometry(twipsRect(1120, 290, 1500, 330));
    // The entries come from stationListEntries, with the all-stations entry appended when withAll
    // is set.
    combo_->addItems(stationListEntries(stationNumbers, withAll));
    refresh_ = new QPushButton(T::refreshButton(), settings);
    refresh_->setObjectName(QStringLiteral("Cmd_刷新"));
    refresh_->setGeometry(twipsRect(2750, 260, 1000, 400));
    const QString captions[2] = {T::startDateLabel(), T::endDateLabel()};
    const QString tips[2] = {T::startDateTip(), T::endDateTip()};
    for (int i = 0; i < 2; ++i) {
        captionAt(settings, captions[i], 120, 800 + i * 420, 1400);
        QLabel* label = new QLabel(settings);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setGeometry(twipsRect(1520, 770 + i * 420, 1300, 360));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(tips[i]);
        label->setCursor(Qt::PointingHandCursor);
        // The filter routes the label's mouse events to eventFilter, because a QLabel has no click
        // signal.
        label->installEventFilter(this);
        dateLabels_[static_cast<std::size_t>(i)] = label;
    }
    resultLabel_ = captionAt(settings, T::resultLabel(), 3900, 330, 1200);
    text1_ = new QPlainTextEdit(settings);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setGeometry(twipsRect(3900, 640, 2480, 1200));
    text1_->setPlainText(T::resultInitial());

    output_ = new QGroupBox(T::outputGroup(), this);
    output_->setGeometry(twipsRect(6700, 4900, 3575, 1400));
    exit_ = new QPushButton(T::exitButton(), this);
    exit_->setObjectName(QStringLiteral("cmdExit"));
    exit_->setGeometry(twipsRect(8600, 6420, 1675, 430));

    connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
    // activated fires on a user's choice, not on setStationText, so setting the text
    // programmatically does not refresh by itself.
    connect(combo_, &QComboBox::activated, this, [this] { refresh(); });
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);

    const QDate today = clock_.now().date();
    // The dates are set before the first refresh so that the timed refresh reads valid dates.
    setDates(today.addDays(-kDaysShown), today);
    setFixedSize(twipsRect(0, 0, 10395, 7000).size());
    // timer_ is cleared before refresh so the destructor does not cancel a timer that already
    // fired, and timerPending then reports false.
    timer_ = clock_.singleShot(1000, [this] {
        timer_ = 0;
        refresh();
    });
}

ReportBaseWindow::~ReportBaseWindow()
{
    // The callback captures this, so a pending timer must be cancelled before the window goes
    // away.
    if (timer_ != 0)
        clock_.cancel(timer_);
}

QDate ReportBaseWindow::startDate() const
{
    // Text not in yyyy-MM-dd form gives an invalid QDate.
    return QDate::fromString(Label1(0)->text(), QStringLiteral("yyyy-MM-dd"));
}

QDate ReportBaseWindow::endDate() const
{
    return QDate::fromString(Label1(1)->text(), QStringLiteral("yyyy-MM-dd"));
}

void ReportBaseWindow::setDates(const QDate& start, const QDate& end)
{
    Label1(0)->setText(start.toString(QStringLiteral("yyyy-MM-dd")));
    Label1(1)->setText(end.toString(QStringLiteral("yyyy-MM-dd")));
}

int ReportBaseWindow::stationNumber() const
{
    // The combo is editable, so a typed number counts as well as a chosen entry.
    return leadingInt(combo_->currentText());
}

void ReportBaseWindow::setStationText(const QString& text)
{
    combo_->setEditText(text);
}

bool ReportBaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse release on one of the two date labels is consumed; every other event goes on to
    // QWidget.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i)
            if (watched == Label1(i)) {
                dateLabelClicked(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportBaseWindow::dateLabelClicked(int index)
{
    const QDate current = index == 0 ? startDate() : endDate();
    const QDate chosen = chooseDate(index, current);
    // An invalid result leaves the label unchanged, but the list is refreshed either way.
    if (chosen.isValid())
        Label1(index)->setText(chosen.toString(QStringLiteral("yyyy-MM-dd")));
    refresh();
}
