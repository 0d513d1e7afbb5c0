// The curve window's output: printing in one or several pages, and the
// picture file.
#include "reports/curve_chart.h"
#include "reports/curve_pages.h"
#include "reports/curve_texts.h"
#include "reports/curve_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Twenty twips to a point, halves rounded up: 595.28 points gives 11905.6 + 0.5, so 11906 twips.
int pointsToTwips(double points)
{
    return static_cast<int>(points * 20 + 0.5);
}

} // namespace

void CurveWindow::print(bool halfWidth)
{
    if (!chart_ || !chart_->drawable())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // A choosePrinter hook, when set, takes the place of the print dialog; either way a false
    // result ends the print.
    const bool chosen = choosePrinter ? choosePrinter(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(curve_texts::printDialogTitle());
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return;

    // With full-page printing the painter's origin is the paper's corner, so the whole paper is
    // measured, not the printable area.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    const int pageWidth = pointsToTwips(paper.width());
    const int pageHeight = pointsToTwips(paper.height());
    const int slice = curve_view::sliceWidth(pageWidth, halfWidth);
    const int pages = curve_view::pageCount(chart_->surfaceWidth(), slice);
    // Zero pages means the chart cannot be fitted on this paper, and nothing is printed.
    if (pages == 0) {
        message(curve_texts::paperTooSmall(), curve_texts::notice());
        return;
    }
    if (!ask(curve_texts::pageQuestion(pages), curve_texts::notice()))
        return;

    // All pages go out as one job: a job per page would leave only the last
    // page in a PDF file.
    QPainter painter;
    if (!painter.begin(&printer)) {
        message(curve_texts::printFailed() + printer.outputFileName(), curve_texts::notice());
        return;
    }
    // Device pixels per twip, at 1440 twips to an inch: at 1200 dpi the scale is 0.833.
    const double scale = printer.resolution() / 1440.0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1 && !printer.newPage())
            break;
        // The scale is set inside save/restore so that it does not compound from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintCurvePage(painter, *chart_, page, pageWidth, pageHeight, slice);
        painter.restore();
    }
    const bool ended = painter.end();
    // A failed newPage only ends the loop; the failure is reported here once the job is closed.
    if (!ended || printer.printerState() == QPrinter::Error)
        message(curve_texts::printFailed() + printer.outputFileName(), curve_texts::notice());
}

void CurveWindow::saveToFile()
{
    if (!chart_ || !chart_->drawable())
        return;
    const QString bmp = curve_texts::bmpFilter();
    const QString png = curve_texts::pngFilter();
    // Declining to overwrite asks for a name again; the file dialog's own overwrite question is
    // off so the question is not asked twice.
    for (;;) {
        QString filter = bmp;
        const QString chosen = chooseFile ? chooseFile(&filter) : [&] {
            return QFileDialog::getSaveFileName(this, curve_texts::saveDialogTitle(), QString(),
                                                bmp + QStringLiteral(";;") + png, &filter,
                                                QFileDialog::DontConfirmOverwrite);
        }();
        if (chosen.isEmpty())
            return;
        QString path = chosen;
        // A name already ending in bmp or png is kept; otherwise the extension comes from the
        // chosen filter, so "chart" with the PNG filter becomes "chart.png".
        const bool named = path.endsWith(QStringLiteral("bmp"), Qt::CaseInsensitive) ||
                           path.endsWith(QStringLiteral("png"), Qt::CaseInsensitive);
        if (!named)
            path += filter == png ? QStringLiteral(".png") : QStringLiteral(".bmp");
        if (QFileInfo::exists(path) &&
            !ask(curve_texts::overwriteQuestion(), curve_texts::notice()))
            continue;
        writePictureFile(path, filter);
        return;
    }
}

void CurveWindow::writePictureFile(const QString& path, const QString&)
{
    // The format follows the path's ending, not the filter, which this method does not read.
    const QByteArray format =
        path.endsWith(QStringLiteral("png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    QImageWriter writer(path, format);
    if (writer.write(chart_->image()))
        message(curve_texts::pictureSaved(), curve_texts::notice());
    else
        message(curve_texts::pictureFailed() + path + QStringLiteral("\n") + writer.errorString(),
                curve_texts::notice());
}
