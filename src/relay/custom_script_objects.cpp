/*
 * Exposes the relay command queue to VBScript. CustomsScriptObject dispatches Add, Item (also the
 * default member, reached with an empty name), Count and Remove on a shared Customs.
 * CustomScriptObject gives read and write access to HardID and CtrlWord of one command. Member
 * names are compared in lower case. Wrappers are cached per command as weak references, so a
 * script sees one object per command for as long as something holds it. Each misuse raises a
 * VBScript error through vbs::raise rather than returning a value.
 */
#include "relay/custom_script_objects.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include <algorithm>

using vbs::Args;
using vbs::Value;

namespace {

void expectArgs(Args args, std::size_t min, std::size_t max)
{
    if (args.size() < min || args.size() > max)
        vbs::raise(vbs::err::WrongArgCount);
}

// Far more commands than a bus can have controllers; a script that queues more is
// stopped before the queue exhausts the program's memory.
constexpr int kMaxQueuedCommands = 100'000;

QString textOf(const Value& v)
{
    // An Error-typed argument becomes empty text instead of being converted. For a key, empty text
    // means the command is added without a key.
    return v.type() == vbs::VType::Error ? QString() : vbs::toStr(v);
}

} // namespace

Value CustomsScriptObject::wrap(const std::shared_ptr<Custom>& command)
{
    // A cached wrapper is reused only while some holder keeps it alive. An expired entry is simply
    // overwritten below.
    auto it = wrappers_.find(command.get());
    if (it != wrappers_.end()) {
        if (auto alive = it->second.lock())
            return Value::object(alive);
    }
    auto obj = std::make_shared<CustomScriptObject>(command);
    wrappers_[command.get()] = obj;
    return Value::object(obj);
}

std::shared_ptr<Custom> CustomsScriptObject::lookup(const Value& indexOrKey) const
{
    if (indexOrKey.isString()) {
        auto c = queue_->Item(indexOrKey.str());
        if (!c)
            vbs::raise(vbs::err::InvalidCall);
        return c;
    }
    auto c = queue_->Item(vbs::toLong(indexOrKey));
    if (!c)
        vbs::raise(vbs::err::SubscriptOutOfRange);
    return c;
}

Value CustomsScriptObject::get(vbs::Interpreter& in, const QString& m, Args args)
{
    if (m == u"add") {
        expectArgs(args, 2, 3);
        // The limit is checked before adding, so the queue holds at most kMaxQueuedCommands
        // entries.
        if (queue_->Count() >= kMaxQueuedCommands)
            vbs::raise(vbs::err::OutOfMemory);
        const QString key = args.size() > 2 ? textOf(args[2]) : QString();
        auto c = queue_->Add(textOf(args[0]), textOf(args[1]), key);
        // Add returns null only when the key is already in use, even if it differs in letter case.
        if (!c)
            vbs::raise(vbs::err::DuplicateKey);
        return wrap(c);
    }
    if (m.isEmpty() || m == u"item") {
        expectArgs(args, 1, 1);
        return wrap(lookup(args[0]));
    }
    if (m == u"count") {
        expectArgs(args, 0, 0);
        return Value::lng(queue_->Count());
    }
    if (m == u"remove") {
        expectArgs(args, 1, 1);
        const auto c = lookup(args[0]);
        // The queue is searched up to the command, and the commands on its shorter side
        // move by one place.
        const int position =
            args[0].isString() ? queue_->PositionOf(args[0].str()) : vbs::toLong(args[0]);
        // For example, removing position 40 of 100 charges (40 + min(40, 60)) / 16 = 5 steps.
        in.chargeSteps((position + std::min(position, queue_->Count() - position)) / 16);
        if (args[0].isString())
            queue_->Remove(args[0].str());
        else
            queue_->Remove(vbs::toLong(args[0]));
        // The cache entry is dropped so that a later command allocated at the same address gets a
        // fresh wrapper instead of this one.
        wrappers_.erase(c.get());
        return {};
    }
    vbs::raise(vbs::err::NoSuchMember);
}

bool CustomsScriptObject::enumerate(vbs::Interpreter&, std::vector<Value>& out)
{
    for (const auto& c : *queue_)
        out.push_back(wrap(c));
    return true;
}

Value CustomScriptObject::get(vbs::Interpreter&, const QString& m, Args args)
{
    if (!args.empty())
        vbs::raise(vbs::err::WrongArgCount);
    if (m == u"hardid")
        return Value::string(command_->HardID());
    if (m == u"ctrlword")
        return Value::string(command_->CtrlWord());
    vbs::raise(vbs::err::NoSuchMember);
}

void CustomScriptObject::put(vbs::Interpreter&, const QString& m, Args args, const Value& value,
                             bool isSet)
{
    // The properties take no index and cannot be assigned with Set.
    if (!args.empty() || isSet)
        vbs::raise(vbs::err::WrongArgCount);
    if (m == u"hardid")
        command_->setHardID(vbs::toStr(value));
    else if (m == u"ctrlword")
        command_->setCtrlWord(vbs::toStr(value));
    else
        vbs::raise(vbs::err::NoSuchMember);
}
