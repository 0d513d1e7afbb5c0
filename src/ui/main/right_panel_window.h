#pragma once

#include "acquisition/main_screen_model.h"
#include "ui/main/status_box_window.h"
#include "ui/main/steady_label_window.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The right-hand panel `Picture_right` of the main screen: communication
// status, system parameters, patrol times, the web, relay and backup labels,
// and the buttons to stop relay control and to exit.
class RightPanel : public QWidget {
    Q_OBJECT
public:
    explicit RightPanel(MainScreenModel& model, QWidget* parent = nullptr);

    // Labels filled from the settings by the main window.
    void setIntervalText(const QString& text);
    void setAlarmText(const QString& text);
    void setRelayText(const QString& text);
    void setStopRelaysEnabled(bool enabled);

    // Controls, named as on the form.
    StatusBox* Text1() const { return text1_; }
    QLabel* Label1() const { return label1_; }
    QLabel* lblPort() const { return port_; }
    QLabel* Lbl_TimeDist() const { return timeDist_; }
    QLabel* Label5() const { return label5_; }
    QLabel* Label6() const { return label6_; }
    QLabel* Label7() const { return label7_; }
    QLabel* LblDat2Web() const { return web_; }
    QLabel* LblCtl_Jdq() const { return relay_; }
    QLabel* LblMdbBak() const { return backup_; }
    QPushButton* stopRelaysButton() const { return stopRelays_; }
    QPushButton* exitButton() const { return exit_; }
    QGroupBox* paramFrame() const { return paramFrame_; }

signals:
    // The "系统参数：" frame, "USB通讯端口：", "自动循检间隔：" or the interval label.
    void systemParametersClicked();
    void portLabelClicked();
    void alarmLabelClicked();
    void relayLabelClicked();
    void webLabelClicked();
    void stopRelaysClicked();
    void exitClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    MainScreenModel& model_;
    StatusBox* text1_;
    QLabel* lamp_;
    QLabel* label1_;
    QGroupBox* paramFrame_;
    QLabel* portTitle_;
    QLabel* port_;
    QLabel* intervalTitle_;
    QLabel* timeDist_;
    QLabel* label7_;
    QLabel* label5_;
    SteadyLabel* label6_;
    QLabel* web_;
    QLabel* relay_;
    QLabel* backup_;
    QPushButton* stopRelays_;
    QPushButton* exit_;
    QString statusShown_; // the status text last put into the box
    QColor lampShown_;    // the colour the lamp's picture was drawn in
};
