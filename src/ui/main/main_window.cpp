/*
 * The main screen window. The constructor builds the map canvas, scroll bars, right panel, status
 * panels and a hidden debug text, then wires the acquisition, web publisher, shell services,
 * thermal monitor and relay control around one shared screen model and one station table. Every
 * menu entry and panel click is routed through MainCommands, which also decides which entries are
 * enabled. load() must run after construction: it reads the settings, stations and picture, starts
 * the link and the timers, and resume/reload paths repeat parts of it. Leaving goes through
 * ExitProgram, which can refuse while relay control blocks it and otherwise hands over to
 * endProgram.
 */
#include "main_window.h"

#include "map_canvas_window.h"
#include "reports/quick_report_dialog.h"
#include "reports/rate_window.h"
#include "reports/report_window.h"
#include "right_panel_window.h"
#include "shell_services_window.h"
#include "status_panels_window.h"
#include "store_watch_window.h"
#include "usb_status_window.h"

#include "reports/curve_window.h"
#include "relay/jdq_ctrl_window.h"
#include "relay/relay_control.h"
#include "relay/relay_sender.h"
#include "relay/relay_texts.h"
#include "relay/script_ui_dialog.h"
#include "shell/document_launcher.h"
#include "shell/msg_show_window.h"
#include "shell/my_tip_window.h"
#include "shell/product_texts.h"
#include "shell/rights_prompt_dialog.h"
#include "shell/shell_texts.h"
#include "shell/show_msg_window.h"
#include "shell/sound/play_wav.h"
#include "shell/startup_tasks.h"
#include "shell/tray_icon_window.h"
#include "shell/ui_units.h"
#include "shell/user_rights_dialog.h"
#include "shell/login_roles.h"
#include "setup/picture_file.h"
#include "storage/measurement_store.h"
#include "thermal/thermal_monitor.h"
#include "ui/dialogs/map_scroll_window.h"
#include "ui/main/model/main_screen_texts.h"
#include "ui/main/model/map_geometry.h"
#include "ui/main/model/site_picture.h"
#include "ui/main/model/station_summary.h"
#include "web/data2web_window.h"
#include "web/connection_watch.h"
#include "web/network_state.h"
#include "web/update_window.h"
#include "web/web_publisher.h"
#include "web/web_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace {

// Fixed height of the bottom status strip; mainAreas takes it off the central area before placing
// the map frame and the scroll bars.
constexpr int kStatusBarHeight = 24;

} // namespace

// The order of construction matters. The acquisition needs source_, which wraps table_. The relay
// control needs the acquisition. buildMenus needs commands_, because refreshMenuStates asks it
// which entries are available.
FrmMain::FrmMain(Clock& clock, const AppContext& ctx, UsbLink& link, QString loginPassword,
                 QWidget* parent)
    : QMainWindow(parent), clock_(clock), ctx_(ctx), link_(link),
      loginPassword_(std::move(loginPassword)), linkObserver_(model_)
{
    setWindowTitle(product::programName() + main_texts::captionSuffix());
    // This default box can be replaced (for example by tests). showMessage uses whatever is set
    // here and stays silent if it is cleared.
    messageBox = [this](const QString& text, const QString& title) {
        // While the window is still loading the box is centred on the screen.
        QMessageBox::information(isVisible() ? this : nullptr,
                                 title.isEmpty() ? product::programName() : title, text);
    };
    rightsPrompt = std::make_unique<InputBoxRightsPrompt>(this);
    // The destructor removes this observer again, so the link never calls into a destroyed window.
    link_.addObserver(&linkObserver_);

    central_ = new QWidget(this);
    setCentralWidget(central_);
    mapFrame_ = new QWidget(central_);
    mapFrame_->setAutoFillBackground(true);
    map_ = new MapCanvas(model_, mapFrame_);
    vScroll_ = new QScrollBar(Qt::Vertical, central_);
    hScroll_ = new QScrollBar(Qt::Horizontal, central_);
    // Both bars start with an empty range, so nothing scrolls before the first layout.
    vScroll_->setRange(0, 0);
    hScroll_->setRange(0, 0);
    right_ = new RightPanel(model_, central_);
    status_ = new StatusPanels(model_, central_);
    // Read-only text that only showFactoryExtras makes visible. The statusChanged handler copies
    // the model's debug text into it only while it is shown, and only when the text differs.
    debug_ = new QPlainTextEdit(central_);
    debug_->setReadOnly(true);
    debug_->setGeometry(4, 4, 420, 160);
    debug_->hide();
    connect(&model_, &MainScreenModel::statusChanged, this, [this] {
        if (debug_->isVisible() && debug_->toPlainText() != model_.debugText())
            debug_->setPlainText(model_.debugText());
    });

    tip_ = new FrmMyTip(clock_, this);
    network_ = std::make_unique<SystemNetwork>();
    // Each check builds its own SystemNetwork rather than sharing network_.
    connection_ = std::make_unique<ConnectionWatch>([] {
        SystemNetwork network;
        return ::ChkConnect(network);
    });
    publisher_ = std::make_unique<WebPublisher>(
        clock_, ctx_, [this](const QString& text, const QString& toolTip) {
            model_.setWebLabelText(text);
            model_.setWebLabelToolTip(toolTip);
        });
    source_ = std::make_unique<StationTableSource>(table_);
    acquisition_ = std::make_unique<Acquisition>(clock_, link_, ctx_, model_, *this, *source_);
    // Parented to the window, so Qt deletes it with the window; no pointer to it is kept.
    new StoreWatch(clock_, ctx_, model_, this);

    connect(map_, &MapCanvas::stationPressed, this, &FrmMain::stationPressed);
    connect(map_, &MapCanvas::stationHovered, this, &FrmMain::stationHovered);
    connect(map_, &MapCanvas::alarmMarkHovered, this, &FrmMain::alarmMarkHovered);
    connect(map_, &MapCanvas::firstPainted, this, &FrmMain::firstPainted);
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Vertical); });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Horizontal); });
    // The arrow keys reach the window before its controls.
    qApp->installEventFilter(this);

    connect(right_, &RightPanel::exitClicked, this, &FrmMain::ExitProgram);
    connect(right_, &RightPanel::portLabelClicked, this, [this] {
        usb_->show();
        usb_->raise();
    });
    // From the right panel the system parameters dialog is modal; the menu entry opens the same
    // dialog modeless.
    connect(right_, &RightPanel::systemParametersClicked, this,
            [this] { openSystemParameters(true); });
    connect(right_, &RightPanel::alarmLabelClicked, this,
            [this] { runCommand(MainCommand::AlarmSettings); });
    connect(right_, &RightPanel::webLabelClicked, this,
            [this] { runCommand(MainCommand::WebConsole); });

    // shell_ has to exist before buildCommands, because several commands call into it.
    shell_ = new MainShellServices(*this, clock_, ctx_, link_);
    thermal_ = makeThermalMonitor();
    // Commands first, then menus (which query the commands), then relay control (which needs
    // acquisition_ and is loaded later by applySettings).
    buildCommands();
    buildMenus();
    buildRelayControl();
    resize(1024, 740);
}

// The timers stop before the observer is removed. usb_ is created without a parent in load(), so
// it is deleted here; if load never ran it is still null.
FrmMain::~FrmMain()
{
    acquisition_->stopTimers();
    link_.removeObserver(&linkObserver_);
    delete usb_;
}

// Returns nullptr for a command that has no menu entry.
QAction* FrmMain::action(MainCommand command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

// Hands MainCommands the rights check, data repair, selected slot and message services, then binds
// each command to the member that carries it out.
void FrmMain::buildCommands()
{
    MainCommands::Services services;
    services.checkRight = [this](int n) { return CheckRight(n); };
    services.dataRepair = [this] { MeasurementStore(ctx_).dataRepair(); };
    services.selectedSlot = [this] { return table_.selectedSlot(); };
    services.message = [this](const QString& text, const QString& title) {
        showMessage(text, title);
    };
    commands_ = std::make_unique<MainCommands>(std::move(services));
    using C = MainCommand;
    commands_->setAction(C::UserRights, [this] { openUserRights(); });
    commands_->setAction(C::ExitProgram, [this] { ExitProgram(); });
    // The slot is read when the command runs, so it follows the most recent station press.
    commands_->setAction(C::QueryStation,
                         [this] { acquisition_->QueryOneStation(table_.selectedSlot()); });
    commands_->setAction(C::QueryAllStations, [this] { acquisition_->QueryAllStations(); });
    commands_->setAction(C::StationSummary, [this] { showStationSummary(); });
    commands_->setAction(C::UsbLineQuery, [this] { acquisition_->CheckUsbLine(); });
    commands_->setAction(C::AdapterClockCheck, [this] { acquisition_->CheckAdapterClock(); });
    commands_->setAction(C::AdapterClockSet, [this] { acquisition_->SetAndCheckAdapterClock(); });
    commands_->setAction(C::AdapterCheck, [this] { acquisition_->ChkDateJet(); });
    commands_->setAction(C::HelpContents,
                         [this] { openProgramDocument(ctx_, product::userManual()); });
    commands_->setAction(C::VersionInfo, [this] { showVersionMessage(); });
    commands_->setAction(C::StationCurve,
                         [this] { CurveWindow::open(clock_, ctx_, table_, this); });
    commands_->setAction(C::WebConsole, [this] { openWebConsole(); });
    commands_->setAction(C::OnlineUpdate, [this] { openOnlineUpdate(); });
    commands_->setAction(C::FactoryMode, [this] { shell_->openFactoryMode(); });
    commands_->setAction(C::AutoStart, [this] { shell_->toggleAutoStart(); });
    commands_->setAction(C::SoftRestartSettings, [this] { shell_->openSoftResetSettings(); });
    commands_->setAction(C::Support, [this] { shell_->openSupportMail(); });
    commands_->setAction(C::RemoteLink, [this] { shell_->openRemoteLink(); });
    commands_->setAction(C::RemoteAssist, [this] { shell_->startRemoteAssist(); });
    commands_->setAction(C::About, [this] { shell_->openAbout(); });
    commands_->setAction(C::DataMaintenance, [this] { openDataMaintenance(); });
    commands_->setAction(C::AutoBackup, [this] { askAutoBackupInterval(); });
    commands_->setAction(C::BackupRetrieval, [this] { openBackupRetrievalWindow(); });
    commands_->setAction(C::LayoutEditor, [this] { openLayoutEditor(); });
    commands_->setAction(C::StationParameters, [this] { openStationParameters(); });
    commands_->setAction(C::SystemParameters, [this] { openSystemParameters(false); });
    commands_->setAction(C::AlarmSettings, [this] { openAlarmSettings(); });
    commands_->setAction(C::RelayControl, [this] { openRelayWindow(); });
    commands_->setAction(C::StationReport,
                         [this] { showTemperatureReport(this, clock_, ctx_, table_, false); });
    commands_->setAction(C::AllStationsReport,
                         [this] { showTemperatureReport(this, clock_, ctx_, table_, true); });
    commands_->setAction(C::DailyRate, [this] { showDailyRate(this, clock_, ctx_, table_); });
    commands_->setAction(C::QuickReport, [this] {
        // The quick report takes each station's caption from the screen model by slot.
        showQuickReport(this, clock_, ctx_, table_,
                        [this](int slot) { return model_.station(slot).popupCaption; });
    });
    commands_->setAction(C::ThermalRules, [this] { openThermalRules(); });
    commands_->setAction(C::ThermalAssessment, [this] { openThermalAssessment(); });
}

// A definition without entries becomes a top-level menu-bar action bound to its title command. One
// with entries becomes a drop-down menu. The factory action and the query menu are kept for load()
// to hide and for stationPressed to pop up.
void FrmMain::buildMenus()
{
    for (const MenuDefinition& def : mainMenus()) {
        if (def.entries.empty()) {
            QAction* top = menuBar()->addAction(def.title);
            actions_[def.titleCommand] = top;
            const MainCommand command = def.titleCommand;
            connect(top, &QAction::triggered, this, [this, command] { runCommand(command); });
            if (command == MainCommand::FactoryMode)
                factoryMenu_ = top;
            continue;
        }
        QMenu* menu = menuBar()->addMenu(def.title);
        if (def.title == queryMenuTitle())
            queryMenu_ = menu;
        for (const MenuEntry& entry : def.entries) {
            QAction* action = menu->addAction(entry.text);
            action->setCheckable(entry.checkable);
            actions_[entry.command] = action;
            const MainCommand command = entry.command;
            // For a checkable action, Qt has already flipped the mark before triggered arrives, so
            // flipping it again restores it. For example, an unchecked entry that is clicked stays
            // unchecked until refreshMenuStates or the command itself sets it.
            connect(action, &QAction::triggered, this, [this, command, action] {
                // A check mark follows the setting, not the click.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                runCommand(command);
            });
        }
    }
    refreshMenuStates();
}

// Enables each action according to MainCommands. The automatic backup entry is always shown
// checked; the other three marks come from settings_.
void FrmMain::refreshMenuStates()
{
    for (const auto& [command, action] : actions_)
        action->setEnabled(commands_->available(command));
    actions_[MainCommand::AutoBackup]->setChecked(true);
    actions_[MainCommand::WebConsole]->setChecked(settings_.webChecked);
    actions_[MainCommand::RelayControl]->setChecked(settings_.relayOn);
    actions_[MainCommand::AutoStart]->setChecked(settings_.autorunChecked);
}

void FrmMain::runCommand(MainCommand command)
{
    commands_->run(command);
}

// applySettings runs first because loadPicture reads settings_.map. usb_ is created before the
// link starts, and changeEvent waits for usb_, so the port label is only updated after load. The
// timers start only once stations, picture and layout are in place.
void FrmMain::load()
{
    // The menu of the factory login is hidden until that login shows it.
    factoryMenu_->setVisible(false);
    applySettings();
    loadStations();
    thermal_->reload();
    loadPicture();
    usb_ = new FrmUsb(link_);
    link_.StartLink();
    layoutAreas();
    status_->setVersionText(statusBarVersionText(programVersion()));
    acquisition_->startTimers();
    // Readings an earlier run could not deliver go out now.
    publisher_->resume();
    loaded_ = true;
}

void FrmMain::applySettings()
{
    // settings_ is re-read here on every load and every site reload.
    settings_ = readMainScreenSettings(ctx_);
    model_.setWebLabelText(settings_.webLabel);
    model_.setWebMenuChecked(settings_.webChecked);
    right_->setRelayText(settings_.relayLabel);
    // relay_ already exists, because buildRelayControl ran in the constructor.
    relay_->load();
    right_->setAlarmText(settings_.alarmLabel);
    right_->setIntervalText(settings_.intervalCaption);
    model_.setIntervalCaption(settings_.intervalCaption);
    refreshMenuStates();
}

void FrmMain::loadStations()
{
    // stations is indexed by slot, and index 0 is never filled. For example, a count of 3 gives 4
    // entries, and slots 1 to 3 are used. A slot without a record stays not present.
    const StationTable::LoadOutcome outcome = table_.load(ctx_);
    std::vector<MapCanvas::Station> stations(std::size_t(table_.count()) + 1);
    for (int slot = 1; slot <= table_.count(); ++slot) {
        const std::optional<StationRecord> record = table_.record(slot);
        if (!record)
            continue;
        MapCanvas::Station& s = stations[std::size_t(slot)];
        s.present = true;
        s.caption = QString::number(record->number()) + QLatin1Char('#');
        // The label position is derived from the record's left and top by stationLabelTopLeft.
        s.topLeft = stationLabelTopLeft(record->left(), record->top());
        s.enabled = record->enabled();
    }
    // Every station starts without values and without an alarm text.
    model_.resetStations(table_.count());
    // The map is reset even when the table is empty; the message follows afterwards.
    map_->setStations(std::move(stations));
    if (outcome == StationTable::LoadOutcome::Empty)
        showMessage(main_texts::noStations(), main_texts::promptTitle());
}

// The None case leaves picture as a null image.
void FrmMain::loadPicture()
{
    QImage picture;
    switch (settings_.map.kind) {
    case MapPictureChoice::Kind::None:
        break;
    case MapPictureChoice::Kind::BuiltIn:
        picture = builtInSitePicture();
        break;
    case MapPictureChoice::Kind::File: {
        // A picture that fails to load (or is far too large) leaves the map
        // without one, and the user is told why.
        const PictureLoad load = loadPictureFile(settings_.map.path);
        picture = load.image;
        if (!load.ok())
            showMessage(load.problem, main_texts::promptTitle());
        break;
    }
    }
    // Always called, so a reload with no picture, or with a failed one, clears the earlier
    // picture.
    map_->setPicture(picture);
}

void FrmMain::showMainScreen()
{
    // Where no window manager maximises windows, the window takes the screen.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
}

// Shows the debug text filled with the current model text, and makes the factory menu that load()
// hid visible again.
void FrmMain::showFactoryExtras()
{
    debug_->setPlainText(model_.debugText());
    debug_->show();
    debug_->raise();
    factoryMenu_->setVisible(true);
}

// The areas come from the central size, frame height, scroll bar extent and status height. The map
// returns to the origin and grows to cover the frame, then both scroll handlers place the picture
// again for the bars' current values.
void FrmMain::layoutAreas()
{
    const MainAreas areas =
        mainAreas(central_->size(), frameGeometry().height(),
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent), kStatusBarHeight);
    right_->setGeometry(areas.rightPanel);
    vScroll_->setGeometry(areas.vScroll);
    hScroll_->setGeometry(areas.hScroll);
    mapFrame_->setGeometry(areas.mapFrame);
    status_->setGeometry(areas.statusBar);
    map_->move(0, 0);
    keepMapCoveringFrame();
    scrolled(Qt::Vertical);
    scrolled(Qt::Horizontal);
}

void FrmMain::keepMapCoveringFrame()
{
    map_->coverAtLeast(mapFrame_->size());
}

void FrmMain::scrolled(Qt::Orientation orientation)
{
    scrollMapPicture(orientation == Qt::Vertical ? vScroll_ : hScroll_, map_, mapFrame_,
                     orientation);
}

// The value is clamped to the bar's range: with a minimum of 0 at value 0, a step of -1 stays at
// 0. Focus moves to the bar.
void FrmMain::stepScroll(QScrollBar* bar, int step)
{
    bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
    bar->setFocus();
}

// This filter is application-wide. Only key presses to widgets in this window are taken. The four
// arrows are consumed (true is returned), so no control in the window receives them; every other
// key and every other window passes on.
bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        stepScroll(vScroll_, -1);
        return true;
    case Qt::Key_Down:
        stepScroll(vScroll_, 1);
        return true;
    case Qt::Key_Left:
        stepScroll(hScroll_, -1);
        return true;
    case Qt::Key_Right:
        stepScroll(hScroll_, 1);
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// The areas follow every resize.
void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutAreas();
}

// Activation updates the port label and version text only after load has created usb_. Minimising
// closes the alarm tip, and every window-state change is passed to the tray.
void FrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && usb_) {
        // The port label takes the transport window's connection text.
        model_.setPort(link_.connectionText(), linkStateColour(link_.connectionState()));
        status_->setVersionText(statusBarVersionText(programVersion()));
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        tip_->closeTip();
    if (event->type() == QEvent::WindowStateChange)
        shell_->tray()->windowStateChanged();
    QMainWindow::changeEvent(event);
}

// The window closes only if it is already exiting or ExitProgram agrees; otherwise the close is
// ignored and the window stays.
void FrmMain::closeEvent(QCloseEvent* event)
{
    if (exiting_ || ExitProgram())
        event->accept();
    else
        event->ignore();
}

// Repeated calls return true at once. While relay control blocks exit, the call refuses and
// nothing is stopped. Otherwise it stops the timers, closes the tip and disconnects the link
// before endProgram. The busy flag tells endProgram whether the exit came from inside a device
// command.
bool FrmMain::ExitProgram()
{
    if (exiting_)
        return true;
    if (relayControlBlocksExit(ctx_)) {
        showMessage(shell_texts::relayStillOn(), shell_texts::promptTitle());
        return false;
    }
    exiting_ = true;
    FrmShowMsg::showNotice(shell_texts::exiting());
    acquisition_->stopTimers();
    tip_->closeTip();
    link_.Usb_Disconnect();
    // With no endProgram set, the window only stops its work and the close proceeds.
    if (endProgram)
        endProgram(acquisition_->deviceBusy());
    return true;
}

void FrmMain::ResetSoft()
{
    shell_->ResetSoft();
}

// The rights prompt asks for input when the rights check needs it.
bool FrmMain::CheckRight(int right)
{
    return ::CheckRight(ctx_, right, *rightsPrompt);
}

void FrmMain::showMessage(const QString& text, const QString& title)
{
    if (messageBox)
        messageBox(text, title);
}

void FrmMain::PlayWav(const QString& filePath)
{
    ::PlayWav(filePath);
}

// The slot is selected before the popup opens, so the query menu's commands act on the pressed
// station. Panel 2 shows the slot number.
void FrmMain::stationPressed(int slot, const QPoint& globalPos)
{
    model_.setPanelText(2, QString::number(slot));
    table_.setSelectedSlot(slot);
    queryMenu_->popup(globalPos);
}

void FrmMain::stationHovered(int slot)
{
    model_.setPanelText(2, QString::number(slot));
}

// The tip position is computed in map coordinates from the station's popup rectangle, alarm mark
// rectangle and tip height, then mapped to the screen.
void FrmMain::alarmMarkHovered(int slot)
{
    const QRect popup = map_->popupRect(slot);
    const QRect mark = map_->alarmMarkRect(slot);
    const QPoint topLeft = alarmTipPosition(popup, mark, tip_->height());
    tip_->setTipText(model_.alarmTexts(slot));
    tip_->showAt(map_->mapToGlobal(topLeft));
}

// A single summary window is created on first use and then refreshed and raised; it is modeless.
void FrmMain::showStationSummary()
{
    QStringList records;
    for (int slot : table_.presentSlots())
        records << table_.record(slot)->format();
    if (!summary_)
        summary_ = new FrmMsgShow(this);
    summary_->setMsg(stationSummary(records));
    summary_->show();
    summary_->raise();
}

void FrmMain::showVersionMessage()
{
    const ProgramVersion v = programVersion();
    // The text is built from the three version numbers.
    showMessage(
        QStringLiteral("版本：【 %1-%2-%3】\r\n\r\n").arg(v.major).arg(v.minor).arg(v.revision),
        main_texts::versionMessageTitle());
}

void FrmMain::openUserRights()
{
    FrmUserRights dialog(ctx_, this);
    dialog.exec();
}

void FrmMain::PublishReading(const QString& record)
{
    publisher_->PublishReading(record);
}

QString FrmMain::ChkConnect()
{
    // Every 2.5 s while publishing: the name lookup runs off the main screen.
    return connection_->line();
}

// After the console closes, its saved web switch is read back. The label, the menu mark and
// settings_ follow it, and publishing resumes when the switch is on.
void FrmMain::openWebConsole()
{
    FrmData2Web console(clock_, ctx_, *network_, this);
    console.exec();
    // The console saved its switch: the label and the check mark follow it.
    const bool on = readMainScreenSettings(ctx_).webChecked;
    model_.setWebLabelText(on ? web_texts::publishingOn() : web_texts::publishingOff());
    model_.setWebMenuChecked(on);
    settings_.webChecked = on;
    refreshMenuStates();
    if (on)
        publisher_->resume();
}

void FrmMain::openOnlineUpdate()
{
    const ProgramVersion v = programVersion();
    FrmUpdate dialog(clock_, ctx_, *network_, UpdateSource::standard(),
                     {v.major, v.minor, v.revision}, this);
    dialog.exec();
}

// The relay sender sends through the acquisition. The Screen callbacks give relay control the
// present stations with their captions, the status text, the label and the on state.
void FrmMain::buildRelayControl()
{
    relaySender_ = std::make_unique<AcquisitionRelaySender>(*acquisition_);
    RelayControl::Screen screen;
    screen.stations = [this] {
        std::vector<ShownStation> shown;
        for (int slot : table_.presentSlots()) {
            shown.push_back({QString::number(table_.record(slot)->number()),
                             model_.station(slot).popupCaption});
        }
        return shown;
    };
    screen.statusText = [this] { return model_.statusText(); };
    screen.setStatusText = [this](const QString& text) { model_.setStatusText(text); };
    screen.setLabel = [this](const QString& text) { right_->setRelayText(text); };
    // The on state keeps settings_.relayOn, the menu check and the stop-relays button in step.
    screen.setOn = [this](bool on) {
        settings_.relayOn = on;
        actions_[MainCommand::RelayControl]->setChecked(on);
        right_->setStopRelaysEnabled(on);
    };
    scriptUi_ = std::make_unique<ScriptUiDialogs>(this);
    screen.scriptUi = scriptUi_.get();
    relay_ = std::make_unique<RelayControl>(clock_, ctx_, *relaySender_, std::move(screen));
    connect(right_, &RightPanel::stopRelaysClicked, this, [this] { relay_->StopRelayControl(); });
    connect(right_, &RightPanel::relayLabelClicked, this, &FrmMain::relayLabelClicked);
}

void FrmMain::AutoRunRelays()
{
    relay_->AutoRunRelays();
}

void FrmMain::openRelayWindow()
{
    FrmJdqCtrl window(clock_, ctx_, relay_->openConsole(), this);
    if (relayWindowOpened)
        relayWindowOpened(&window);
    window.exec();
}

// Opens the relay window first. Only if relay control is on afterwards does it show the sensor
// hint, then select the first present station numbered 1 and open its parameters. With no such
// station, nothing more happens.
void FrmMain::relayLabelClicked()
{
    openRelayWindow();
    if (!relay_->on())
        return;
    showMessage(relay_texts::stationOneSensors(), QString());
    for (int slot : table_.presentSlots()) {
        if (table_.record(slot)->number() != 1)
            continue;
        table_.setSelectedSlot(slot);
        model_.setPanelText(2, QString::number(slot));
        runCommand(MainCommand::StationParameters);
        return;
    }
}
