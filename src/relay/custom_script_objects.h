#pragma once

#include "relay/customs.h"
#include "relay/vbscript/value.h"

#include <memory>
#include <unordered_map>

// The queue as scripts see it under the name "Customs": Add(HardID, CtrlWord[, sKey])
// returns the new command, Item(position or key) is the default member, Count,
// Remove(position or key), and For Each walks the commands in order. A command
// object has the properties HardID and CtrlWord. A duplicate key is error 457, a
// position outside the queue error 9, an unknown key error 5.
class CustomsScriptObject : public vbs::Object {
public:
    explicit CustomsScriptObject(std::shared_ptr<Customs> queue) : queue_(std::move(queue)) {}
    QString typeName() const override { return QStringLiteral("Customs"); }
    vbs::Value get(vbs::Interpreter& in, const QString& member, vbs::Args args) override;
    bool enumerate(vbs::Interpreter& in, std::vector<vbs::Value>& out) override;

    Customs& queue() { return *queue_; }
    // The script object of a command (the same object each time for one command).
    vbs::Value wrap(const std::shared_ptr<Custom>& command);
    // The command named by a position or a key (errors 9 and 5 as above).
    std::shared_ptr<Custom> lookup(const vbs::Value& indexOrKey) const;

private:
    std::shared_ptr<Customs> queue_;
    std::unordered_map<const Custom*, std::weak_ptr<vbs::Object>> wrappers_;
};

class CustomScriptObject : public vbs::Object {
public:
    explicit CustomScriptObject(std::shared_ptr<Custom> command) : command_(std::move(command)) {}
    QString typeName() const override { return QStringLiteral("Custom"); }
    vbs::Value get(vbs::Interpreter& in, const QString& member, vbs::Args args) override;
    void put(vbs::Interpreter& in, const QString& member, vbs::Args args, const vbs::Value& value,
             bool isSet) override;

private:
    std::shared_ptr<Custom> command_;
};
