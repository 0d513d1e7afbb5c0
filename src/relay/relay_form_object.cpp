/*
 * Exposes the relay form to scripts as TheForm: get and put match lower-case member names and map
 * them onto the C++ fields, and RefreshCustom copies the queue entry at m_CurrentCustom into the
 * shown fields, then calls the refreshed hook and the optional log. Unknown members and any
 * arguments raise script errors.
 */
#include "relay/relay_form_object.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"

using vbs::Value;

RelayFormObject::RelayFormObject(std::shared_ptr<Customs> queue,
                                 std::function<void(const QString&)> log)
    : queue_(std::move(queue)), log_(std::move(log))
{
}

void RelayFormObject::RefreshCustom()
{
    // Positions outside 1..Count fall back to 1; for example 5 in a queue of 3 shows "1 / 3".
    if (m_CurrentCustom > queue_->Count() || m_CurrentCustom <= 0)
        m_CurrentCustom = 1;
    const auto c = queue_->Item(m_CurrentCustom);
    if (!c)
        vbs::raise(vbs::err::SubscriptOutOfRange); // an empty queue has nothing to show
    shownHardID = c->HardID();
    shownCtrlWord = c->CtrlWord();
    shownCount = QStringLiteral("%1 / %2").arg(m_CurrentCustom).arg(queue_->Count());
    if (refreshed)
        refreshed();
    if (log_)
        log_(
            QStringLiteral("RefreshCustom: %1  %2 %3").arg(shownCount, shownHardID, shownCtrlWord));
}

Value RelayFormObject::get(vbs::Interpreter&, const QString& m, vbs::Args args)
{
    // RefreshCustom is the only method; every other member is a property that takes no arguments.
    if (m == u"refreshcustom") {
        if (!args.empty())
            vbs::raise(vbs::err::WrongArgCount);
        RefreshCustom();
        return {};
    }
    if (!args.empty())
        vbs::raise(vbs::err::WrongArgCount);
    if (m == u"m_currentcustom")
        return Value::lng(m_CurrentCustom);
    if (m == u"jdqtime")
        return Value::string(JdqTime);
    if (m == u"wenduall")
        return Value::string(WenduAll);
    if (m == u"cjqnum")
        return Value::integer(CjqNum);
    // JdqId and JdqCtrl hold any value, objects included, and return it as stored.
    if (m == u"jdqid")
        return JdqId;
    if (m == u"jdqctrl")
        return JdqCtrl;
    vbs::raise(vbs::err::NoSuchMember);
}

void RelayFormObject::put(vbs::Interpreter&, const QString& m, vbs::Args args, const Value& value,
                          bool)
{
    if (!args.empty())
        vbs::raise(vbs::err::WrongArgCount);
    // Values are converted to each field's type, while JdqId and JdqCtrl store the value
    // unchanged.
    if (m == u"m_currentcustom")
        m_CurrentCustom = vbs::toLong(value);
    else if (m == u"jdqtime")
        JdqTime = vbs::toStr(value);
    else if (m == u"wenduall")
        WenduAll = vbs::toStr(value);
    else if (m == u"cjqnum")
        CjqNum = vbs::toInteger(value);
    else if (m == u"jdqid")
        JdqId = value;
    else if (m == u"jdqctrl")
        JdqCtrl = value;
    else
        vbs::raise(vbs::err::NoSuchMember);
}
