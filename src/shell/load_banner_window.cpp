/*
 * Builds the red loading banner. A bold white label sets the window's size, the window is centred
 * on the primary screen, and WA_DeleteOnClose frees it once it is closed.
 */
#include "shell/load_banner_window.h"

#include "shell/shell_texts.h"
#include "shell/ui_units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

ShowLoad::ShowLoad()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* label = new QLabel(shell_texts::loadingBanner(), this);
    label->setFont(songFont(18, true));
    label->adjustSize();
    const QSize text = label->size();
    // The height is the text height times 1.2, truncated. A 30 px label gives a 36 px window, and
    // the label is then moved down (36 − 30) / 2 = 3 px.
    setFixedSize(text.width(), static_cast<int>(text.height() * 1.2));
    label->move(0, (height() - text.height()) / 2);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
