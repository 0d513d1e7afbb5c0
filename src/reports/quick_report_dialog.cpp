/*
 * Runs the quick report dialog. It loads the three project texts from the settings into its edits
 * and saves them back when the save button is clicked. On each output button it gathers the edits,
 * the clock time and every station slot's pop-up values into a report input. BuildQuickReport
 * checks the texts, builds the sheet through buildQuickReport and then prints it, writes a
 * workbook for the desktop to open, or copies it to the clipboard as a picture. The message box,
 * file opener and printer dialog are function members set here, so they can be replaced before any
 * button is used.
 */
#include "reports/quick_report_dialog.h"

#include "common/text_number.h"
#include "config/station_table.h"
#include "reports/report_texts.h"
#include "reports/sheet_painter.h"
#include "reports/sheet_show.h"
#include "reports/sheet_xlsx_file.h"
#include "shell/ui_units.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

FrmQuickReport::FrmQuickReport(Clock& clock, const AppContext& ctx, const StationTable& table,
                               std::function<QString(int)> shownValues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), clock_(clock),
      ctx_(ctx), table_(table), shownValues_(std::move(shownValues))
{
    namespace T = report_texts;
    setObjectName(QStringLiteral("Frm_速报"));
    setWindowTitle(T::quickCaption());
    setFont(songFont(9));
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    openFile = [](const QString& path) { return openWithDesktop(path); };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    auto* info = new QGroupBox(T::quickInfoGroup(), this);
    info->setGeometry(twipsRect(120, 60, 6600, 1800));
    const QString labels[3] = {T::quickProjectLabel(), T::quickOrganisationLabel(),
                               T::quickStaffLabel()};
    // Edit 0 holds the project name, edit 1 the organisation and edit 2 the staff; input() and the
    // save button read them in this order.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], info);
        label->setGeometry(twipsRect(120, 330 + i * 450, 1100, 330));
        auto* edit = new QLineEdit(info);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        edit->setGeometry(twipsRect(1220, 300 + i * 450, 4600, 360));
        text1_[static_cast<std::size_t>(i)] = edit;
    }
    image1_ = new QToolButton(info);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    image1_->setToolTip(T::quickSaveTip());
    image1_->setGeometry(twipsRect(5950, 750, 520, 520));

    auto button = [this](const QString& text, const char* name, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twipsRect(left, 2000, 1560, 450));
        return b;
    };
    preview_ = button(T::quickPreview(), "Cmd_预览", 120);
    print_ = button(T::quickPrint(), "Cmd_Prn", 1800);
    copy_ = button(T::quickCopy(), "Cmd_pre", 3480);
    exit_ = button(T::quickExit(), "Cmd_Exit", 5160);
    copy_->setGeometry(twipsRect(3480, 2000, 1560, 450));

    const ProjectInfo saved = readProjectInfo(ctx_);
    Text1(0)->setText(saved.projectName);
    Text1(1)->setText(saved.organisation);
    Text1(2)->setText(saved.staff);

    connect(image1_, &QToolButton::clicked, this, [this] {
        saveProjectInfo(ctx_, ProjectInfo{Text1(0)->text(), Text1(1)->text(), Text1(2)->text()});
    });
    connect(preview_, &QPushButton::clicked, this,
            [this] { BuildQuickReport(QStringLiteral("Show")); });
    connect(print_, &QPushButton::clicked, this,
            [this] { BuildQuickReport(QStringLiteral("printer")); });
    connect(copy_, &QPushButton::clicked, this,
            [this] { BuildQuickReport(QStringLiteral("picture1")); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    setFixedSize(twipsRect(0, 0, 6840, 2640).size());
}

QString FrmQuickReport::previewPath() const
{
    return ctx_.filePath(report_texts::reportFolder() + QLatin1Char('/') +
                         report_texts::quickFileName());
}

QuickReportInput FrmQuickReport::input() const
{
    QuickReportInput in;
    in.projectName = Text1(0)->text();
    in.organisation = Text1(1)->text();
    in.staff = Text1(2)->text();
    const QDateTime now = clock_.now();
    in.today = now.date();
    in.now = now.time();
    // Each table slot gets an entry, filled or not, so slot i stays at index i - 1 as slotAt
    // expects.
    for (int slot = 1; slot <= table_.count(); ++slot) {
        QuickReportSlot s;
        if (const auto record = table_.record(slot)) {
            s.filled = true;
            s.stationNumber = record->number();
            s.sensorFlags = record->sensorFlags();
            // A slot counts as enabled only when the field's leading number is exactly 1.
            s.enabled = leadingNumber(record->field(StationRecord::Enabled)) == 1;
            const QString shown = shownValues_ ? shownValues_(slot) : QString();
            // Each pop-up line becomes one list entry, with line k holding sensor k's value. An
            // empty or missing pop-up leaves the list empty, so every lookup on it yields an empty
            // text.
            if (!shown.isEmpty())
                s.shownValues = shown.split(QStringLiteral("\r\n"));
        }
        in.slotEntries.push_back(s);
    }
    // The surface and air settings are read last, because they are looked up by the station
    // numbers filled in above.
    readQuickReportSettings(ctx_, in);
    return in;
}

QuickReport FrmQuickReport::currentReport() const
{
    return buildQuickReport(input());
}

void FrmQuickReport::BuildQuickReport(const QString& mode)
{
    namespace T = report_texts;
    const QuickReportInput in = input();
    // Nothing is built, printed or written while any project text is blank.
    if (quickReportInfoMissing(in)) {
        messageBox(T::quickNeedInfo(), T::promptTitle());
        return;
    }
    const QuickReport report = buildQuickReport(in);
    const QString m = mode.toLower();
    if (m == QLatin1String("printer")) {
        // Printing ends here whether or not the printer dialog was accepted.
        QPrinter printer(QPrinter::HighResolution);
        printer.setCopyCount(1);
        if (choosePrinter(printer))
            printSheetRange(printer, report.sheet, report.printRange);
        return;
    }
    if (m == QLatin1String("show")) {
        const QString path = previewPath();
        // The report folder is created first so that the workbook has a place to go. A non-empty
        // error text is shown, and then nothing is opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString error = writeSheetFile(report.sheet, path);
        if (!error.isEmpty())
            messageBox(error, T::promptTitle());
        else if (!openFile(path))
            messageBox(T::noSpreadsheetProgram(), T::promptTitle());
        return;
    }
    // Any other mode copies the print range, columns A to E, to the clipboard as an image.
    QGuiApplication::clipboard()->setImage(sheetRangeImage(report.sheet, report.printRange));
    messageBox(T::quickCopied(), T::promptTitle());
}

bool printSheetRange(QPrinter& printer, const Sheet& sheet, const CellRange& range)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF size = sheetRangeSize(sheet, range);
    // The scale starts at resolution / 72, and only the width can make it smaller. For example, at
    // 600 dpi k is about 8.33: a range 500 wide takes about 4167 pixels and, on a 4500-pixel page,
    // sits 166.5 pixels from the left. A range 600 wide drops k to 7.5 and fills the width, with
    // left 0.
    double k = printer.resolution() / 72.0;
    if (size.width() * k > page.width())
        k = page.width() / size.width();
    const double left = (page.width() - size.width() * k) / 2;
    paintSheetRange(painter, sheet, range, QPointF(left, 0), k);
    return painter.end();
}

void showQuickReport(QWidget* parent, Clock& clock, const AppContext& ctx,
                     const StationTable& table, std::function<QString(int)> shownValues)
{
    // The dialog lives on the stack, and exec blocks until the dialog is closed.
    FrmQuickReport dialog(clock, ctx, table, std::move(shownValues), parent);
    dialog.exec();
}
