/*
 * Shows the assessment sheet and maturity chart of one pour at a time, picked in a combo box, and
 * exports or prints the sheet last shown. The constructor evaluates the history once into
 * evaluator_. showPour rebuilds sheet_ from it at the clock's current time. exportClicked and
 * printClicked use only that stored sheet_, so they act on whichever pour was displayed last.
 * Prompts, file opening and the printer dialog go through the public function members, which the
 * constructor fills with interactive defaults.
 */
#include "thermal/thermal_assessment_window.h"

#include "reports/quick_report_dialog.h"
#include "reports/sheet_painter.h"
#include "reports/sheet_show.h"
#include "reports/sheet_xlsx_file.h"
#include "thermal/maturity_chart.h"
#include "thermal/thermal_assessment.h"
#include "thermal/thermal_texts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ThermalAssessmentWindow::ThermalAssessmentWindow(Clock& clock, const AppContext& ctx,
                                                 QWidget* parent)
    : QDialog(parent), clock_(clock), ctx_(ctx)
{
    using namespace thermal_texts;
    setObjectName(QStringLiteral("ThermalAssessmentWindow"));
    setWindowTitle(assessmentTitle());
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    openFile = [](const QString& path) { return openWithDesktop(path); };
    // The dialog sets up the passed printer in place; only Accepted counts as going on, so closing
    // the dialog cancels printing.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    pour_ = new QComboBox(this);
    pour_->setObjectName(QStringLiteral("cboPour"));
    auto* exportButton = new QPushButton(assessmentExport(), this);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    auto* printButton = new QPushButton(assessmentPrint(), this);
    printButton->setObjectName(QStringLiteral("cmdPrint"));
    auto* closeButton = new QPushButton(thermal_texts::close(), this);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(assessmentPour(), this));
    bar->addWidget(pour_, 1);
    bar->addWidget(exportButton);
    bar->addWidget(printButton);
    bar->addWidget(closeButton);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picSheet"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    maturity_ = new QLabel(this);
    maturity_->setObjectName(QStringLiteral("picMaturity"));
    maturity_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* pictures = new QWidget(this);
    auto* stack = new QVBoxLayout(pictures);
    stack->addWidget(picture_);
    stack->addWidget(maturity_);
    stack->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(pictures);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    resize(1100, 600);

    QString error;
    evaluator_ = evaluateHistory(ctx_, &error);
    // When evaluation yields nothing, an evaluator with no pours is created so evaluator_ is never
    // null afterwards; the no-pours branch then shows `error` if it was filled, else the usual
    // no-pours text.
    if (!evaluator_)
        evaluator_ = std::make_unique<ThermalEvaluator>(std::vector<ResolvedPour>{});
    for (const ResolvedPour& p : evaluator_->pours())
        pour_->addItem(p.config.name);
    if (evaluator_->pours().empty())
        picture_->setText(error.isEmpty() ? assessmentNoPours() : error);
    // With no pours sheet_ is never built, so export and print stay disabled.
    exportButton->setEnabled(!evaluator_->pours().empty());
    printButton->setEnabled(!evaluator_->pours().empty());

    // Connected only after the combo box is filled, so the index change caused by the first
    // addItem does not call showPour; the first pour is shown explicitly below instead.
    connect(pour_, &QComboBox::currentIndexChanged, this, &ThermalAssessmentWindow::showPour);
    connect(exportButton, &QPushButton::clicked, this, &ThermalAssessmentWindow::exportClicked);
    connect(printButton, &QPushButton::clicked, this, &ThermalAssessmentWindow::printClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    if (!evaluator_->pours().empty())
        showPour(0);
}

ThermalAssessmentWindow::~ThermalAssessmentWindow() = default;

void ThermalAssessmentWindow::showPour(int pour)
{
    // sheet_ is replaced on each selection and export and print use it as it stands, so the sheet
    // is dated when the pour was picked, not when it is exported.
    sheet_ = assessmentSheet(*evaluator_, pour, clock_.now());
    picture_->setPixmap(QPixmap::fromImage(sheetRangeImage(sheet_, assessmentRange(sheet_))));
    maturity_->setPixmap(QPixmap::fromImage(maturityChart(*evaluator_, pour, QSize(900, 320))));
}

QString ThermalAssessmentWindow::exportClicked()
{
    using namespace thermal_texts;
    const QString path = ctx_.filePath(assessmentFile());
    // Creates the workbook's folder first, since it may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // writeSheetFile returns an error text that is empty on success; a failure shows that text
    // after the failure prompt and returns an empty path.
    const QString error = writeSheetFile(sheet_, path);
    if (!error.isEmpty()) {
        messageBox(assessmentExportFailed() + error, promptTitle());
        return {};
    }
    messageBox(assessmentExported() + path, promptTitle());
    // The path is returned once written even if no program opens it; openFile's result is ignored.
    if (openFile)
        openFile(path);
    return path;
}

bool ThermalAssessmentWindow::printClicked()
{
    QPrinter printer;
    // Without a choosePrinter hook the printer is used with its default settings and no dialog; a
    // cancelled dialog returns false without a message.
    if (choosePrinter && !choosePrinter(printer))
        return false;
    if (!printSheetRange(printer, sheet_, assessmentRange(sheet_))) {
        messageBox(thermal_texts::assessmentPrintFailed(), thermal_texts::promptTitle());
        return false;
    }
    return true;
}
