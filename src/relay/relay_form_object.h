#pragma once

#include "relay/customs.h"
#include "relay/vbscript/value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The relay window as scripts see it under the name "TheForm": the members
// m_CurrentCustom, JdqTime, WenduAll, CjqNum, JdqId, JdqCtrl and RefreshCustom, which
// clamps m_CurrentCustom to the queue and shows the command there (error 9 with an
// empty queue). `refreshed` lets the window show what RefreshCustom chose; `log`
// gets one line per RefreshCustom for dry runs.
class RelayFormObject : public vbs::Object {
public:
    RelayFormObject(std::shared_ptr<Customs> queue, std::function<void(const QString&)> log);
    QString typeName() const override { return QStringLiteral("frmJdq_Ctrl"); }
    vbs::Value get(vbs::Interpreter& in, const QString& member, vbs::Args args) override;
    void put(vbs::Interpreter& in, const QString& member, vbs::Args args, const vbs::Value& value,
             bool isSet) override;

    std::int32_t m_CurrentCustom = 0;
    QString JdqTime;
    QString WenduAll;
    std::int16_t CjqNum = 0;
    vbs::Value JdqId;
    vbs::Value JdqCtrl;
    // What RefreshCustom showed last.
    QString shownHardID;
    QString shownCtrlWord;
    QString shownCount; // "1 / 4"
    std::function<void()> refreshed;

    // Raises error 9 when the queue is empty.
    void RefreshCustom();
    const std::shared_ptr<Customs>& queue() const { return queue_; }

private:
    std::shared_ptr<Customs> queue_;
    std::function<void(const QString&)> log_;
};
