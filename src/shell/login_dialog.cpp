/*
 * Builds the login window with fixed geometry given in twips and decides the outcome when OK is
 * pressed. roleForPassword maps the password to a role. An unmatched password leaves the window
 * open. A matched one sets loginSucceeded_, retitles the window and calls onAccepted. Cancel and
 * closing the window both go through reject, which calls onCancelled only while no login has
 * succeeded. An event filter underlines the help label while the pointer is over it and calls
 * onHelp on release, and a mouse move over the dialog itself removes the underline.
 */
#include "shell/login_dialog.h"

#include "shell/shell_texts.h"
#include "shell/star_echo_window.h"
#include "shell/ui_units.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FrmLogin::FrmLogin(QWidget* splash)
    : QDialog(splash, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(shell_texts::loginCaption());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(songFont(10.5));
    // Mouse tracking lets mouseMoveEvent see moves with no button pressed. That is how the help
    // underline is dropped when the pointer leaves the label for the dialog.
    setMouseTracking(true);

    auto* userLabel = new QLabel(shell_texts::loginUserName(), this);
    userLabel->setGeometry(twipsRect(150, 240, 1250, 345));
    userName_ = new QLineEdit(this);
    userName_->setGeometry(twipsRect(1420, 220, 2400, 375));
    userLabel->setBuddy(userName_);

    auto* passwordLabel = new QLabel(shell_texts::loginPassword(), this);
    passwordLabel->setGeometry(twipsRect(150, 720, 1250, 345));
    password_ = new QLineEdit(this);
    echoAsStars(password_);
    password_->setGeometry(twipsRect(1420, 700, 2400, 375));
    passwordLabel->setBuddy(password_);

    auto* note = new QLabel(shell_texts::loginNote(), this);
    note->setWordWrap(true);
    note->setGeometry(twipsRect(150, 1200, 3700, 620));
    note->setStyleSheet(QStringLiteral("color: #FF0000;"));

    ok_ = new QPushButton(shell_texts::ok(), this);
    ok_->setGeometry(twipsRect(700, 1950, 1140, 420));
    ok_->setDefault(true);
    cancel_ = new QPushButton(shell_texts::cancel(), this);
    cancel_->setGeometry(twipsRect(2100, 1950, 1140, 420));

    help_ = new QLabel(shell_texts::help(), this);
    help_->setGeometry(twipsRect(3400, 2000, 500, 330));
    help_->setStyleSheet(QStringLiteral("color: #0000FF;"));
    help_->setCursor(Qt::PointingHandCursor);
    help_->setMouseTracking(true);
    help_->installEventFilter(this);

    setFixedSize(twipsToPx(4020), twipsToPx(2560));
    connect(ok_, &QPushButton::clicked, this, &FrmLogin::accept);
    connect(cancel_, &QPushButton::clicked, this, &FrmLogin::reject);
    // Focus starts in the password box, which is the only field the login examines.
    password_->setFocus();
}

void FrmLogin::placeOver(const QWidget* splash)
{
    if (!splash)
        return;
    const QRect outer = splash->frameGeometry();
    const QRect own = frameGeometry();
    const int right = outer.right() - twipsToPx(200);
    const int bottom = outer.bottom() - twipsToPx(200);
    // QRect::right and bottom are the last pixel inside the rectangle, so the + 1 puts the
    // window's last pixel on the inset line. For example, with a splash right edge of 899 and a 13
    // px inset, right is 886, and a 300 px wide window is placed at x 587.
    move(right - own.width() + 1, bottom - own.height() + 1);
}

void FrmLogin::accept()
{
    // The role is decided on the text exactly as typed, while onAccepted receives this lower-cased
    // copy.
    const QString loginPassword = password_->text().toLower();
    const LoginRole role = roleForPassword(password_->text());
    // Returning without calling QDialog::accept keeps the window open for another try.
    if (role == LoginRole::None)
        return;
    loginSucceeded_ = true;
    setWindowTitle(loginAcceptedCaption(role));
    if (onAccepted)
        onAccepted(role, loginPassword);
}

void FrmLogin::reject()
{
    // After a password has been accepted, closing the window must not call onCancelled.
    if (loginSucceeded_) {
        // Closed by the start-up once a password was accepted.
        QDialog::reject();
        return;
    }
    QDialog::reject();
    if (onCancelled)
        onCancelled();
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == help_) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            setHelpUnderlined(true);
        else if (event->type() == QEvent::MouseButtonRelease && onHelp)
            onHelp();
    }
    // The filter never consumes the event, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::mouseMoveEvent(QMouseEvent* event)
{
    setHelpUnderlined(false);
    QDialog::mouseMoveEvent(event);
}

void FrmLogin::setHelpUnderlined(bool underlined)
{
    QFont font = help_->font();
    // The font is set only when the underline actually changes, not on every mouse move.
    if (font.underline() == underlined)
        return;
    font.setUnderline(underlined);
    help_->setFont(font);
}
