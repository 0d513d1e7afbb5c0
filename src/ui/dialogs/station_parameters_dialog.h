#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "setup/station_caller.h"
#include "setup/station_extras.h"

#include "ui/dialogs/buttons_only_dialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// FrmSetP, "站点参数设置：": edits the record of the caller's slot
// `theOcx_Index` (number, collector, pour time, sensors in use, enabled) and,
// in its folding part, the air/surface sensors, the collector's corrections
// and its sensor substitution. The record goes back to the caller; saving the
// station table is the caller's business.
class FrmSetP : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    FrmSetP(const AppContext& ctx, Clock& clock, StationDialogCaller& caller,
            QWidget* parent = nullptr);

    // The layout editor's new station: caption "新站点的参数配置：" and a
    // proposed station number.
    void presetNewStation(int number);

    // Message boxes (text, title); modal boxes unless replaced (tests).
    std::function<void(const QString&, const QString&)> messageBox;

    // "应用": the record of the fields to the caller; false (message shown,
    // nothing kept) when a field is wrong.
    bool applyRecord();
    // "▼更多设置"
    void toggleMore();
    bool moreOpen() const { return open_; }

    // The fields as a form.
    StationForm form() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUpper();
    void buildLower();
    QWidget* buildAirSurfaceTab();
    QWidget* buildCorrectionsTab();
    QWidget* buildSubstitutionTab();
    void showForm(const StationForm& form);
    void fillLists();
    void finish(bool confirmed);
    void readCorrectionsIntoFields();
    void saveCorrectionsFromFields();
    void readSubstitutionIntoFields();
    void saveSubstitutionFromFields();
    QString collector() const;
    std::optional<StationRecord> previousRecord() const;
    AirSurfaceChoice airSurfaceChoice() const;
    EightTexts correctionTexts() const;
    void resizeToFolding();
    void say(const QString& text, const QString& title = QString());

    const AppContext& ctx_;
    Clock& clock_;
    StationDialogCaller& caller_;
    int slot_ = 0;
    bool open_ = false;
    bool finishing_ = false;

    QLineEdit* number_ = nullptr; // Text1(0)
    QLineEdit* id_ = nullptr;     // Text1(1)
    QLineEdit* left_ = nullptr;   // Text1(2), hidden
    QLineEdit* top_ = nullptr;    // Text1(3), hidden
    QLineEdit* pour_ = nullptr;   // Text1(4)
    QLabel* numberLabel_ = nullptr;
    QLabel* idLabel_ = nullptr;
    QLabel* pourLabel_ = nullptr;
    std::array<QCheckBox*, 8> sensors_{};
    QCheckBox* enabled_ = nullptr; // Check2
    QLabel* more_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QComboBox*, 2> stationLists_{}; // Combo1(0) air, Combo1(1) surface
    std::array<QComboBox*, 2> sensorLists_{};  // Combo2(0), Combo2(1)
    std::array<QLineEdit*, 8> corrections_{};  // Text2
    std::array<QCheckBox*, 8> substituted_{};  // Chk
    std::array<QComboBox*, 8> sources_{};      // Combo3
    std::array<QLineEdit*, 8> offsets_{};      // Text3
};
