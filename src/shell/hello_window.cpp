/*
 * Builds the borderless splash window: the generated picture at its own size, with a bold white
 * version label at (40, 200), centred on the primary screen. The constructor also closes the
 * loading banner and makes the ProgramFolder the current folder.
 */
#include "shell/hello_window.h"

#include "shell/shell_pictures.h"
#include "shell/startup_tasks.h"
#include "shell/ui_units.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

FrmHELLO::FrmHELLO(const AppContext& ctx, QWidget* banner)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(splashPicture())
{
    setAttribute(Qt::WA_DeleteOnClose);
    labelVer_ = new QLabel(splashVersionText(programVersion()), this);
    labelVer_->setFont(songFont(12, true));
    QPalette pal = labelVer_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    labelVer_->setPalette(pal);
    labelVer_->adjustSize();
    labelVer_->move(40, 200);

    if (banner)
        banner->close();
    QDir::setCurrent(ctx.programFolder());
    // The window takes the picture's exact size, so paintEvent covers it with a single drawImage
    // at (0, 0).
    setFixedSize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void FrmHELLO::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
