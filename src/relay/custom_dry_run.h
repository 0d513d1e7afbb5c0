#pragma once

#include "relay/customs.h"
#include "relay/vbscript/value.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

class Clock;

// A stand-in for the relay window under the name "TheForm", for dry runs of relay
// scripts: the members m_CurrentCustom, JdqTime, WenduAll, CjqNum, JdqId, JdqCtrl and
// RefreshCustom, which clamps m_CurrentCustom to the queue and reports the command
// it would show.
class DryRunForm : public vbs::Object {
public:
    DryRunForm(std::shared_ptr<Customs> queue, std::function<void(const QString&)> log);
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

private:
    void RefreshCustom();

    std::shared_ptr<Customs> queue_;
    std::function<void(const QString&)> log_;
};

// corvexa-script: `check FILE` and `run FILE [--wendu TEXT] [--cjqnum N]
// [--time yyyymmddhhnnss] [--proc Main]`. Prints to `out`; message boxes and the
// commands shown by RefreshCustom go to `diag`. Returns the exit code: 0 success,
// 1 a syntax or run-time error of the script, 2 a usage or file error. Without
// --time the time comes from `clock`.
int runScriptTool(const QStringList& arguments, QTextStream& out, QTextStream& diag, Clock& clock);
