#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QToolButton;

// choosefrm, "系统管理员登陆": the administrator picks the station layout (left
// picture) or the monitoring screen (right picture), or ends the program.
class ChooseFrm : public QDialog {
    Q_OBJECT
public:
    ChooseFrm();

    // Left picture: the background picture dialog. When it is not set, the
    // picture is shown disabled.
    void setOnLayout(std::function<void()> action);
    // Right picture: the main screen.
    std::function<void()> onMainScreen;
    // " 退  出 ": the program ends.
    std::function<void()> onExit;

    QToolButton* Image1() const { return image1_; }
    QToolButton* Image2() const { return image2_; }
    QPushButton* exit_cmd() const { return exit_; }

protected:
    // The close box and the Escape key end the program like " 退  出 ": once
    // this window is gone no other window of the program is left.
    void reject() override;

private:
    void choose(const std::function<void()>& action);

    bool chosen_ = false;
    std::function<void()> onLayout_;
    QToolButton* image1_;
    QToolButton* image2_;
    QPushButton* exit_;
};
