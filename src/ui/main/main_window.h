#pragma once

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_host.h"
#include "acquisition/link_screen_observer.h"
#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "common/clock.h"
#include "config/station_table.h"
#include "shell/msg_show_window.h"
#include "shell/user_rights.h"
#include "ui/main/model/main_menus.h"
#include "ui/main/model/main_screen_settings.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class FrmMyTip;
class FrmSetup;
class QDialog;
class RelayControl;
class ConnectionWatch;
class ScriptUiDialogs;
class AcquisitionRelaySender;
class FrmUsb;
class MainShellServices;
class MapCanvas;
class QPlainTextEdit;
class QScrollBar;
class RightPanel;
class StatusPanels;
class SystemNetwork;
class ThermalMonitor;
class WebPublisher;

// frm_main, the main screen: the site map with every station, the right-hand
// panel, the status bar and the menus. It renders the MainScreenModel that the
// acquisition writes, runs the acquisition's two timers, and answers the
// acquisition's questions (rights, message boxes, sounds).
class FrmMain : public QMainWindow, public AcquisitionHost {
    Q_OBJECT
public:
    FrmMain(Clock& clock, const AppContext& ctx, UsbLink& link, QString loginPassword,
            QWidget* parent = nullptr);
    ~FrmMain() override;

    // Opening: settings, station table, map picture, transport window, timers.
    void load();
    // Shown maximised.
    void showMainScreen();
    // The factory login: diagnostic box and factory menu.
    void showFactoryExtras();

    // Ends the program unless relay control is on; false when refused.
    bool ExitProgram();
    // Called by ExitProgram after the link is down: ends the program. The flag
    // says that a device command (a patrol, a query) is still running inside
    // its waits, below this call: then the program must end at once.
    std::function<void(bool insideDeviceCommand)> endProgram;
    // Message boxes (text, title); modal boxes unless replaced.
    std::function<void(const QString&, const QString&)> messageBox;
    // Runs a modal dialog of the site set-up (exec() unless replaced by tests).
    std::function<int(QDialog&)> runDialog;
    // The password prompt of CheckRight; an input box unless replaced.
    std::unique_ptr<RightsPrompt> rightsPrompt;

    // AcquisitionHost
    bool CheckRight(int right) override;
    void showMessage(const QString& text, const QString& title) override;
    void PlayWav(const QString& filePath) override;
    void AutoRunRelays() override;
    void ResetSoft() override;
    void PublishReading(const QString& record) override;
    QString ChkConnect() override;
    void keepMapCoveringFrame() override;
    void readingStored(const MeasurementRow& row) override;

    // The parts, for the program and its tests.
    MainScreenModel& model() { return model_; }
    StationTable& stationTable() { return table_; }
    Acquisition& acquisition() { return *acquisition_; }
    MainCommands& commands() { return *commands_; }
    WebPublisher& publisher() { return *publisher_; }
    MapCanvas* map() const { return map_; }
    QWidget* mapFrame() const { return mapFrame_; }
    RightPanel* rightPanel() const { return right_; }
    StatusPanels* statusPanels() const { return status_; }
    FrmUsb* usbWindow() const { return usb_; }
    FrmMyTip* tipWindow() const { return tip_; }
    FrmMsgShow* summaryWindow() const { return summary_.data(); }
    MainShellServices* shellServices() const { return shell_; }
    QScrollBar* VScroll1() const { return vScroll_; }
    QScrollBar* HScroll1() const { return hScroll_; }
    QPlainTextEdit* txtDebug() const { return debug_; }
    QMenu* queryMenu() const { return queryMenu_; }
    QAction* factoryMenu() const { return factoryMenu_; }
    QAction* action(MainCommand command) const;
    RelayControl& relayControl() { return *relay_; }
    // The relay window while it is open (for tests), else null.
    std::function<void(QDialog*)> relayWindowOpened;
    const QString& LoginPassword() const { return loginPassword_; }
    int theOcx_Index() const { return table_.selectedSlot(); }
    const MainScreenSettings& openedSettings() const { return settings_; }

    // 查看各站主要配置
    void showStationSummary();
    // Site set-up: background picture and layout editor, station parameters,
    // system parameters (modal from the panel, not from the menu), alarm.
    void openLayoutEditor();
    void openStationParameters();
    void openSystemParameters(bool modal);
    void openAlarmSettings();
    // The pours and their thermal rules; the watch recomputes after a save.
    void openThermalRules();
    // "温控评估" of the pours over the stored history.
    void openThermalAssessment();
    // Data maintenance, the automatic backup interval and the reading back of
    // the collectors' half-hour records.
    void openDataMaintenance();
    void askAutoBackupInterval();
    void openBackupRetrievalWindow();
    ThermalMonitor& thermal() { return *thermal_; }
    // Settings, stations and picture read again (after the layout editor).
    void reloadSite();
    // Pointer and click behaviour of the map (also driven by tests).
    void stationPressed(int slot, const QPoint& globalPos);
    void stationHovered(int slot);
    void alarmMarkHovered(int slot);

signals:
    void firstPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildCommands();
    void applySettings();
    void loadStations();
    void loadPicture();
    void layoutAreas();
    void scrolled(Qt::Orientation orientation);
    void stepScroll(QScrollBar* bar, int step);
    void refreshMenuStates();
    void runCommand(MainCommand command);
    void showVersionMessage();
    void openUserRights();
    void openWebConsole();
    void openOnlineUpdate();
    // Relay control: the relay window (modal), the stop button, the main-screen state.
    void buildRelayControl();
    void openRelayWindow();
    void relayLabelClicked();
    std::unique_ptr<ThermalMonitor> makeThermalMonitor();

    Clock& clock_;
    const AppContext& ctx_;
    UsbLink& link_;
    QString loginPassword_;
    MainScreenModel model_;
    LinkScreenObserver linkObserver_;
    StationTable table_;
    std::unique_ptr<StationTableSource> source_;
    std::unique_ptr<Acquisition> acquisition_;
    std::unique_ptr<MainCommands> commands_;
    std::unique_ptr<SystemNetwork> network_;
    std::unique_ptr<ConnectionWatch> connection_; // the internet indicator's lookups
    std::unique_ptr<WebPublisher> publisher_;
    std::unique_ptr<AcquisitionRelaySender> relaySender_;
    std::unique_ptr<RelayControl> relay_;
    std::unique_ptr<ScriptUiDialogs> scriptUi_;
    std::unique_ptr<ThermalMonitor> thermal_;
    MainScreenSettings settings_;

    QWidget* central_ = nullptr;
    QWidget* mapFrame_ = nullptr;
    MapCanvas* map_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    RightPanel* right_ = nullptr;
    StatusPanels* status_ = nullptr;
    QPlainTextEdit* debug_ = nullptr;
    FrmUsb* usb_ = nullptr;
    FrmMyTip* tip_ = nullptr;
    QPointer<FrmMsgShow> summary_;
    MainShellServices* shell_ = nullptr;
    QPointer<FrmSetup> systemDialog_;
    QMenu* queryMenu_ = nullptr;
    QAction* factoryMenu_ = nullptr;
    std::map<MainCommand, QAction*> actions_;
    bool exiting_ = false;
    bool loaded_ = false;
};
