/*
 * Builds the rights dialog from twip geometry and runs it in two stages. At first only the note,
 * the administrator box and the exit button show. Once login() finds a matching administrator
 * password, it hides that box, enlarges the form and shows the rights box and the reset box. Field
 * texts come from UserRightsForm when the dialog opens. Both apply buttons write through the same
 * form object and report refusals through showError.
 */
#include "shell/user_rights_dialog.h"

#include "shell/star_echo_window.h"
#include "shell/ui_units.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The form sizes include the caption and the borders; this is their share.
constexpr int kFrameTwips = 450;

// Labels and fields share a row height of 330 twips, and buttons are 400, so the rows in a box
// line up.
QLabel* labelAt(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(twipsRect(left, top, width, 330));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* fieldAt(QWidget* parent, int left, int top, int width)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(twipsRect(left, top, width, 330));
    return field;
}

QPushButton* buttonAt(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(twipsRect(left, top, width, 400));
    return button;
}

} // namespace

FrmUserRights::FrmUserRights(const AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(ctx)
{
    setWindowTitle(QStringLiteral("用户权限设置："));
    setFont(songFont(9));
    showError = [this](const QString& text, const QString& title) {
        QMessageBox::critical(this, title, text);
    };

    note_ = new QLabel(UserRightsForm::initialPasswordNote(), this);
    note_->setGeometry(twipsRect(120, 60, 3780, 560));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #FF0000;"));
    note_->setVisible(form_.initialPasswordNoteVisible());

    adminFrame_ = new QGroupBox(QStringLiteral("管理员"), this);
    adminFrame_->setGeometry(twipsRect(120, 660, 3780, 1020));
    labelAt(adminFrame_, QStringLiteral("管理员密码："), 20, 420, 1340);
    text1_ = fieldAt(adminFrame_, 1400, 420, 1560);
    echoAsStars(text1_);
    text1_->setText(QStringLiteral("00000000"));
    cmdLogin_ = buttonAt(adminFrame_, QStringLiteral("确定"), 3020, 385, 700);
    cmdLogin_->setDefault(true);

    rightsFrame_ = new QGroupBox(QStringLiteral("权限设置："), this);
    rightsFrame_->setGeometry(twipsRect(120, 120, 3780, 2780));
    const QString rightLabels[4] = {
        QStringLiteral("参数配置权限："), QStringLiteral("数据查询权限："),
        QStringLiteral("报表显示权限："), QStringLiteral("数据维护权限：")};
    for (int k = 1; k <= 4; ++k) {
        // Rows are 400 twips apart, starting at 330; right 4 sits at 1530 twips.
        const int top = 330 + (k - 1) * 400;
        labelAt(rightsFrame_, rightLabels[k - 1], 60, top, 1500);
        text2_[static_cast<std::size_t>(k)] = fieldAt(rightsFrame_, 1600, top, 2000);
    }
    auto* rightsNote = new QLabel(QStringLiteral("使用数字作为密码，“0”为取消密码"), rightsFrame_);
    rightsNote->setGeometry(twipsRect(120, 1930, 3600, 330));
    cmdSave1_ = buttonAt(rightsFrame_, QStringLiteral("应用"), 2800, 2300, 800);
    // The rights box and the reset box stay hidden until login() succeeds, and login() replaces
    // the positions they get here.
    rightsFrame_->hide();

    resetFrame_ = new QGroupBox(QStringLiteral("管理员密码重设："), this);
    resetFrame_->setGeometry(twipsRect(120, 3000, 3780, 850));
    labelAt(resetFrame_, QStringLiteral("新的管理员密码："), 60, 360, 1500);
    text2_[0] = fieldAt(resetFrame_, 1600, 360, 1100);
    cmdSave2_ = buttonAt(resetFrame_, QStringLiteral("应用"), 2800, 330, 800);
    resetFrame_->hide();

    // All five fields are filled before login, including the administrator reset field at index 0;
    // a field is empty when its right has no password.
    for (int k = 0; k <= 4; ++k)
        text2_[static_cast<std::size_t>(k)]->setText(form_.fieldText(k));

    cmdOk_ = new QPushButton(QStringLiteral("退出"), this);
    cmdOk_->resize(twipsToPx(1000), twipsToPx(400));
    // Before login the exit button sits below the administrator box; login() moves it below the
    // reset box.
    placeExitBelow(adminFrame_);
    setFormSize(4020, 3100);

    connect(cmdLogin_, &QPushButton::clicked, this, &FrmUserRights::login);
    connect(cmdSave1_, &QPushButton::clicked, this, &FrmUserRights::saveRights);
    connect(cmdSave2_, &QPushButton::clicked, this, &FrmUserRights::saveAdmin);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmUserRights::placeExitBelow(const QWidget* frame)
{
    // bottom() is the last pixel row of the frame, so adding 1 gives the first row below it; the
    // 200-twip gap rounds to 13 px.
    const int top = frame->geometry().bottom() + 1 + twipsToPx(200);
    // The button is centred on the frame: a 3780-twip box is 252 px and the 1000-twip button is 67
    // px, so the button sits (252-67)/2 = 92 px right of the frame's left edge.
    cmdOk_->move(frame->geometry().left() + (frame->width() - cmdOk_->width()) / 2, top);
}

void FrmUserRights::setFormSize(int widthTwips, int heightTwips)
{
    // The given height includes kFrameTwips of caption and border, so 4020×3100 becomes a fixed
    // client area of 268×177 px.
    setFixedSize(twipsToPx(widthTwips), twipsToPx(heightTwips - kFrameTwips));
}

void FrmUserRights::login()
{
    // The note is hidden even when the password turns out to be wrong.
    note_->hide();
    if (!form_.adminPasswordMatches(text1_->text())) {
        showError(UserRightsForm::adminPasswordWrong(), QStringLiteral("提示"));
        return;
    }
    setFormSize(4020, 4995);
    adminFrame_->hide();
    const int left = adminFrame_->x();
    // The rights box moves up to where the administrator box was, and the reset box follows 100
    // twips (7 px) below its bottom edge.
    rightsFrame_->move(left, twipsToPx(120));
    resetFrame_->move(left, rightsFrame_->geometry().bottom() + 1 + twipsToPx(100));
    rightsFrame_->show();
    resetFrame_->show();
    placeExitBelow(resetFrame_);
    text2_[1]->setFocus();
}

void FrmUserRights::saveRights()
{
    std::array<QString, 4> texts;
    for (int k = 1; k <= 4; ++k)
        texts[static_cast<std::size_t>(k - 1)] = text2_[static_cast<std::size_t>(k)]->text();
    // Fields that were accepted stay written even when another field is refused; one message
    // covers all refusals.
    if (!form_.saveRights(texts).empty())
        showError(UserRightsForm::passwordOutOfRange(), QStringLiteral("提示"));
}

void FrmUserRights::saveAdmin()
{
    if (!form_.saveAdminPassword(text2_[0]->text()))
        showError(UserRightsForm::passwordOutOfRange(), QStringLiteral("提示"));
}
