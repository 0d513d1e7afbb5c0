#pragma once

#include "common/app_context.h"
#include "thermal/pour_form.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

// "温控分区与规则设置": the pours of the site, each with its stations, core,
// surface and air sensors, placement, rule set and maturity settings. Saved
// to the settings store with "保存"; `saved` runs afterwards so the thermal
// watch can recompute.
class PourSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PourSettingsDialog(const AppContext& ctx, QWidget* parent = nullptr);

    // Message boxes (text, title); modal boxes unless replaced (tests).
    std::function<void(const QString&, const QString&)> messageBox;
    std::function<void()> saved;

    void addPour();
    void removePour();
    // Takes the form over into the current pour; false (with a message) when a
    // text is wrong.
    bool saveClicked();
    const std::vector<PourForm>& forms() const { return forms_; }
    void selectPour(int row);

private:
    void showForm(int row);
    bool takeForm();
    void ruleSetChanged();

    const AppContext& ctx_;
    std::vector<PourForm> forms_;
    std::vector<QDateTime> autoPlaced_; // placement time of a new pour while not edited
    int current_ = -1;

    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QDateTimeEdit* placedAt_ = nullptr;
    QLineEdit* stations_ = nullptr;
    QSpinBox* core_ = nullptr;
    QSpinBox* surface_ = nullptr;
    QSpinBox* airStation_ = nullptr;
    QSpinBox* airSensor_ = nullptr;
    QLineEdit* placement_ = nullptr;
    QComboBox* ruleSet_ = nullptr;
    QLabel* source_ = nullptr;
    std::array<QLineEdit*, kThermalRuleCount> limits_{};
    QLineEdit* datum_ = nullptr;
    QLineEdit* activation_ = nullptr;
    QPlainTextEdit* calibration_ = nullptr;
};
