#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "setup/layout_editor_model.h"

#include <QDialog>

#include <array>
#include <functional>

class FrmSetP;
class LayoutCanvas;
class QPushButton;
class QScrollBar;

// frm_xt_setup, "设置": the layout editor. Stations are added to the site
// picture, moved, given their parameters and deleted on the editor's own copy
// of the station table, which is saved by its two buttons; the title-bar close
// (a plain reject) leaves without saving.
class FrmXtSetup : public QDialog {
    Q_OBJECT
public:
    // `mainScreenStations`: stations on the main screen (the station dialog's lists).
    FrmXtSetup(const AppContext& ctx, Clock& clock, int mainScreenStations,
               QWidget* parent = nullptr);

    // Loads the table and the picture; false when the table is empty ("尚无设置" shown).
    void load();

    // Message boxes (text, title) and the delete question (text, title) -> Yes;
    // modal boxes unless replaced (tests).
    std::function<void(const QString&, const QString&)> messageBox;
    std::function<bool(const QString&, const QString&)> askYesNo;
    // Runs the station parameter dialog; exec() unless replaced (tests).
    std::function<void(FrmSetP&)> runStationDialog;

    // True when closed with "保存并进入主界面" (the main window is to be shown).
    bool enterMainScreen() const { return enterMain_; }

    LayoutEditorModel& model() { return model_; }
    LayoutCanvas* canvas() const { return canvas_; }
    QPushButton* modeButton(int mode) const { return modes_.at(std::size_t(mode)); }
    QScrollBar* VScroll1() const { return vScroll_; }
    QScrollBar* HScroll1() const { return hScroll_; }

    // The buttons.
    void chooseMode(int mode);
    void saveClicked(bool enterMain);
    void labelClicked(int index);

signals:
    void firstPainted();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutAreas();
    void scrolled(Qt::Orientation orientation);
    void openStationDialog(bool newStation);

    const AppContext& ctx_;
    Clock& clock_;
    LayoutEditorModel model_;
    QWidget* panel_ = nullptr;
    QWidget* frame_ = nullptr;
    LayoutCanvas* canvas_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    std::array<QPushButton*, 4> modes_{};
    bool enterMain_ = false;
};
