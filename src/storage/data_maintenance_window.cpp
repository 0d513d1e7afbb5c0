/*
 * A modal dialog that is the MaintenanceHost of its own DataMaintenance. Each host call goes
 * through a public std::function set in the constructor to a Qt dialog, which tests can swap out.
 * Every step button is collected in buttons_ and wired through runStep. runStep disables them all,
 * runs the step synchronously, hides the progress widgets and enables the buttons again. During a
 * step, progress() throttles repaints and processes paint events only, and the tick callbacks are
 * passed on to the main screen when they are set.
 */
#include "storage/data_maintenance_window.h"

#include "common/app_context.h"
#include "storage/maintenance_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = maintenance_texts;

namespace {

constexpr int kRepaintEveryMs = 100;

// "*.mdb|*.mdb,*.ini|*.ini" (description|patterns pairs) as a Qt file filter.
QString qtFilter(const QString& filter)
{
    // For example, "*.mdb|*.mdb,*.ini|*.ini" becomes "*.mdb (*.mdb *.ini);;*.ini (*.ini)". When
    // the count is odd, the last description is used as its own pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString patterns = (i + 1 < parts.size() ? parts[i + 1] : parts[i]);
        entries << parts[i] + QStringLiteral(" (") +
                       QString(patterns).replace(QLatin1Char(','), QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

FrmDataMaintenance::FrmDataMaintenance(const AppContext& ctx, const QStringList& stationRecords,
                                       std::function<QDateTime()> now,
                                       std::function<void()> stopTick,
                                       std::function<void()> startTick, QWidget* parent)
    : QDialog(parent), ctx_(ctx), maintenance_(ctx, *this, std::move(now)),
      stopTick_(std::move(stopTick)), startTick_(std::move(startTick))
{
    setObjectName(QStringLiteral("frm数据维护"));
    setWindowTitle(T::caption());
    setModal(true);

    fileDialog = [this](bool save, const QString& title, const QString& filter,
                        const QString& proposed) {
        // The dialog starts in the home directory with the proposed name. DontConfirmOverwrite is
        // set because backupCopy asks its own overwrite question.
        const QString start = QDir::homePath() + QLatin1Char('/') + proposed;
        return save ? QFileDialog::getSaveFileName(this, title, start, qtFilter(filter), nullptr,
                                                   QFileDialog::DontConfirmOverwrite)
                    : QFileDialog::getOpenFileName(this, title, start, qtFilter(filter));
    };
    question = [this](const QString& text, bool withCancel) {
        const auto buttons = withCancel
                                 ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                 : QMessageBox::Yes | QMessageBox::No;
        // Any button other than Yes or No is mapped to Cancel.
        switch (QMessageBox::question(this, T::caption(), text, buttons)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    };
    inputBox = [this](const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        // Input is hidden as a password. An accepted empty entry gives an empty text, and only
        // cancelling gives nothing.
        const QString text = QInputDialog::getText(this, T::caption(), prompt,
                                                   QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    messageBox = [this](const QString& text, const QString& title) {
        // An empty title falls back to the window caption, as the MaintenanceHost contract
        // expects.
        QMessageBox::information(this, title.isEmpty() ? T::caption() : title, text);
    };

    auto* layout = new QVBoxLayout(this);

    auto* backup = new QGroupBox(T::backupFrame(), this);
    auto* backupRow = new QHBoxLayout(backup);
    backupRow->addWidget(addButton(T::backupReadings(), "cmdBackupReadings",
                                   &DataMaintenance::backupReadings));
    backupRow->addWidget(addButton(T::backupSettings(), "cmdBackupSettings",
                                   &DataMaintenance::backupSettings));
    layout->addWidget(backup);

    auto* restore = new QGroupBox(T::restoreFrame(), this);
    auto* restoreRow = new QHBoxLayout(restore);
    restoreRow->addWidget(
        addButton(T::mergeReadings(), "cmdMergeReadings", &DataMaintenance::mergeReadings));
    restoreRow->addWidget(
        addButton(T::restoreSettings(), "cmdRestoreSettings", &DataMaintenance::restoreSettings));
    layout->addWidget(restore);

    auto* remove = new QGroupBox(T::deleteFrame(), this);
    auto* removeGrid = new QGridLayout(remove);
    removeGrid->addWidget(new QLabel(T::deleteStationLabel(), remove), 0, 0);
    removeGrid->addWidget(new QLabel(T::chooseStationLabel(), remove), 0, 1);
    stations_ = new QComboBox(remove);
    stations_->setObjectName(QStringLiteral("cboStation"));
    // The prompt item comes first, followed by the station numbers. deleteStation receives
    // whatever text is current.
    stations_->addItem(T::chooseStationItem());
    stations_->addItems(DataMaintenance::stationChoices(stationRecords));
    removeGrid->addWidget(stations_, 0, 2);
    auto* deleteOne = new QPushButton(T::deleteStation(), remove);
    deleteOne->setObjectName(QStringLiteral("cmdDeleteStation"));
    // This button is wired by hand because it passes the list's text. It is still added to
    // buttons_, so it is disabled during steps like the others.
    connect(deleteOne, &QPushButton::clicked, this,
            [this] { runStep([this] { maintenance_.deleteStation(stations_->currentText()); }); });
    buttons_ << deleteOne;
    removeGrid->addWidget(deleteOne, 0, 3);
    removeGrid->addWidget(addButton(T::deleteAll(), "cmdDeleteAll", &DataMaintenance::deleteAll), 1,
                          0, 1, 4);
    layout->addWidget(remove);

    auto* tidy = new QGroupBox(T::tidyFrame(), this);
    auto* tidyRow = new QHBoxLayout(tidy);
    tidyRow->addWidget(addButton(T::tidy(), "cmdTidy", &DataMaintenance::tidy));
    tidyRow->addWidget(addButton(T::compact(), "cmdCompact", &DataMaintenance::compact));
    auto* quit = new QPushButton(T::quit(), tidy);
    quit->setObjectName(QStringLiteral("cmdQuit"));
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    // Quit is also added to buttons_, so the dialog cannot be closed from it while a step runs.
    buttons_ << quit;
    tidyRow->addWidget(quit);
    layout->addWidget(tidy);

    progressText_ = new QLabel(this);
    progressBar_ = new QProgressBar(this);
    // Both progress widgets stay hidden until the first progress() call of a step.
    progressText_->hide();
    progressBar_->hide();
    layout->addWidget(progressText_);
    layout->addWidget(progressBar_);
}

// Returns the first button whose caption matches exactly, or nullptr when none does.
QPushButton* FrmDataMaintenance::button(const QString& caption) const
{
    for (QPushButton* b : buttons_) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

QPushButton* FrmDataMaintenance::addButton(const QString& caption, const char* objectName,
                                           void (DataMaintenance::*step)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    // `step` is a member pointer that is called on maintenance_. The button is created with this
    // dialog as its parent.
    connect(b, &QPushButton::clicked, this,
            [this, step] { runStep([this, step] { (maintenance_.*step)(); }); });
    buttons_ << b;
    return b;
}

void FrmDataMaintenance::runStep(const std::function<void()>& step)
{
    // Every step is bracketed the same way. The buttons are off while the step runs, and the
    // progress widgets are hidden again when it ends.
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
    step();
    progressText_->hide();
    progressBar_->hide();
    for (QPushButton* b : buttons_)
        b->setEnabled(true);
}

QString FrmDataMaintenance::saveFileName(const QString& title, const QString& filter,
                                         const QString& proposed)
{
    return fileDialog(true, title, filter, proposed);
}

QString FrmDataMaintenance::openFileName(const QString& title, const QString& filter,
                                         const QString& proposed)
{
    return fileDialog(false, title, filter, proposed);
}

MaintenanceHost::Answer FrmDataMaintenance::ask(const QString& text, bool withCancel)
{
    return question(text, withCancel);
}

std::optional<QString> FrmDataMaintenance::input(const QString& prompt)
{
    return inputBox(prompt);
}

void FrmDataMaintenance::message(const QString& text, const QString& title)
{
    messageBox(text, title);
}

void FrmDataMaintenance::progress(const QString& what, qint64 done, qint64 total)
{
    // Painting costs: at most every kRepaintEveryMs, and at the end of a step.
    const bool finished = total > 0 && done >= total;
    // An invalid timer means this is the first call, which always paints. A finished report also
    // always paints, even within 100 ms of the last one.
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kRepaintEveryMs && !finished)
        return;
    sincePaint_.start();
    progressText_->setText(what);
    progressText_->show();
    progressBar_->show();
    if (total > 0) {
        progressBar_->setRange(0, 1000);
        // The bar uses a scale of 1000. For example, done=250 with total=4000 gives 62.
        // Multiplying in qint64 avoids overflow for large totals.
        progressBar_->setValue(static_cast<int>(done * 1000 / total));
    } else {
        progressBar_->setRange(0, 0); // busy, length unknown
    }
    // Paint only: the operator's clicks wait until the step has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmDataMaintenance::stopTick()
{
    // An empty callback is skipped, and the main screen's tick then stays as it is.
    if (stopTick_)
        stopTick_();
}

void FrmDataMaintenance::startTick()
{
    if (startTick_)
        startTick_();
}
