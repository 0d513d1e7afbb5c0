/*
 * Shows a stay-on-top window offering two pictures and an exit button, each of which runs one
 * stored action after the window closes. The chosen_ flag, set by choose and by reject, ensures
 * that closing through a button and closing through Escape or the title bar run at most one
 * action. The layout picture stays disabled until setOnLayout gives it an action.
 */
#include "shell/choose_window.h"

#include "shell/shell_pictures.h"
#include "shell/shell_texts.h"
#include "shell/ui_units.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* pictureButton(const QImage& picture, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(picture.size());
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ChooseFrm::ChooseFrm()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
{
    setWindowTitle(shell_texts::chooseCaption());
    // The window deletes itself once closed, and both choose and reject copy their action before
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(songFont(10.5));
    image1_ = pictureButton(layoutChoicePicture(), this);
    image2_ = pictureButton(monitorChoicePicture(), this);
    image1_->setEnabled(false);
    exit_ = new QPushButton(shell_texts::chooseExit(), this);

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(image1_);
    pictures->addSpacing(24);
    pictures->addWidget(image2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(pictures);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(image1_, &QToolButton::clicked, this, [this] { choose(onLayout_); });
    // onMainScreen and onExit are read at click time, so they can be set after construction.
    connect(image2_, &QToolButton::clicked, this, [this] { choose(onMainScreen); });
    connect(exit_, &QPushButton::clicked, this, [this] { choose(onExit); });

    adjustSize();
    // After adjustSize fixes the size, the window is centred on the primary screen's geometry;
    // with no screen it keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ChooseFrm::choose(const std::function<void()>& action)
{
    const std::function<void()> chosen = action; // the window goes away with close()
    chosen_ = true;
    // close() reaches reject() through the dialog's close event. Because chosen_ is already true,
    // reject only closes and does not run onExit as well.
    close();
    if (chosen)
        chosen();
}

void ChooseFrm::reject()
{
    // Already chosen (the path through choose): the chosen action is run by choose, so nothing
    // more happens here.
    if (chosen_) {
        QDialog::reject();
        return;
    }
    chosen_ = true;
    // Escape or the title-bar close counts as the exit choice. onExit is copied before the dialog
    // is rejected and run afterwards.
    const std::function<void()> exit = onExit;
    QDialog::reject();
    if (exit)
        exit();
}

void ChooseFrm::setOnLayout(std::function<void()> action)
{
    onLayout_ = std::move(action);
    // The picture is enabled only for a non-empty action, so clearing the action disables it
    // again.
    image1_->setEnabled(static_cast<bool>(onLayout_));
}
