#pragma once

#include "factory/factory_mode.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class UsbLink;

// frm_factory, "工厂调试模式": the bench window for new adapters and collectors.
// Modal; whoever opens it stops the main screen's one-second timer meanwhile.
class FrmFactory : public QDialog {
    Q_OBJECT
public:
    // `adapterCheck` runs the main screen's adapter check; `statusText` reads
    // the main screen's status text afterwards.
    FrmFactory(UsbLink& link, std::function<void()> adapterCheck,
               std::function<QString()> statusText, QWidget* parent = nullptr);
    ~FrmFactory() override;

    // The exit question; OK/Cancel box unless replaced (true = OK).
    std::function<bool(const QString&)> confirm;

    QLineEdit* Txt_spqID() const { return adapterId_; }
    QLineEdit* Txt_Id() const { return collectorId_; }
    QComboBox* Combo1() const { return rate_; }
    QLineEdit* Text1(int index) const { return results_[std::size_t(index)]; }
    QPushButton* button(const QString& objectName) const;

protected:
    void reject() override;

private:
    void run(const std::function<void()>& operation);
    void askToLeave();

    std::unique_ptr<FactoryMode> mode_;
    QLineEdit* adapterId_ = nullptr;
    QLineEdit* collectorId_ = nullptr;
    QComboBox* rate_ = nullptr;
    std::array<QLineEdit*, 4> results_{};
    std::vector<QPushButton*> buttons_;
    bool busy_ = false;
};
