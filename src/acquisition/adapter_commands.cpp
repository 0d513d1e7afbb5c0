/*
 * Runs the USB-port device checks by sending one frame over the link, waiting whole seconds, and
 * then reading how many values have built up in the link's received text. Each check first clears
 * that text with setMyIndt_Str(QString()), so only the answer to its own frame is parsed. Results
 * are reported as status-box texts, apart from UsbIsOnLineYN, which returns a bool and may play a
 * sound.
 */
#include "acquisition/adapter_commands.h"
#include "acquisition/utf8_text.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "device/command_set.h"
#include "device/replies.h"

namespace {

const char* const kNoAdapterAnswer = "没有收到【数据适配器】的应答";
const char* const kCheckingAdapterClock = "正检查【数据适配器】的日期和时间...";
const char* const kNoUsbLineAnswer = "没有收到【USB适配线】的应答";

// Fewer received fields than this: the UsbLine did not answer.
constexpr int kUsbLineAnswerFields = 7;
constexpr int kClockReplyValues = 16;

} // namespace

bool AdapterCommands::UsbIsOnLineYN()
{
    UsbLink& link = ctx_.link;
    link.ReconnectLink();
    link.WaitSeconds(1);
    link.setMyIndt_Str(QString());
    link.UsbSend(commandText(frames::queryUsbLine()));
    link.WaitSeconds(1);
    // One more field than received values, because values sit between field separators: six values
    // mean seven fields and pass the seven-field threshold.
    const int fields = receivedValueCount(link.myIndt_Str()) + 1;
    if (fields >= kUsbLineAnswerFields)
        return true;
    link.WaitSeconds(1);
    ctx_.host.PlayWav(ctx_.app.filePath(QStringLiteral("NoFindUsb.wav")));
    return false;
}

bool AdapterCommands::SeeDateJet()
{
    UsbLink& link = ctx_.link;
    link.StopLink();
    // Muted only when the setting's leading number is exactly 1; any other value, including none,
    // switches the buzzer on.
    const bool muted = leadingNumber(readSetting(ctx_.app, keys::SpqMuteAdapter)) == 1.0;
    SetBuzzer(link, muted ? 0 : 1);

    ctx_.status(u8("正在查讯数据适配器"));
    link.StartLink();
    link.setMyIndt_Str(QString());
    SendQueryAdapter(link);
    link.WaitSeconds(1);
    // Three seconds of waiting in total before the adapter's reply is parsed.
    link.WaitSeconds(2);

    const AdapterReply reply = recogniseAdapterReply(link.myIndt_Str());
    if (reply.outcome != AdapterReply::Outcome::NotFound)
        ctx_.status(QStringLiteral("find:") + reply.answerText);
    if (!reply.valid()) {
        ctx_.status(u8(kNoAdapterAnswer));
        return false;
    }
    ctx_.status(u8("【数据适配器】应答正常！"));
    return true;
}

void AdapterCommands::ChkSpqClock()
{
    UsbLink& link = ctx_.link;
    ctx_.status(u8(kCheckingAdapterClock));
    ctx_.model.setDebugText(u8(kCheckingAdapterClock));
    link.processEvents();

    link.ReconnectLink();
    link.WaitSeconds(1);
    // The time is taken before the frame is sent, so the shown query time is never later than the
    // adapter's reading.
    const QDateTime askedAt = ctx_.clock.now();
    link.setMyIndt_Str(QString());
    link.UsbSend(commandText(frames::readAdapterClock()));
    link.WaitSeconds(1);
    link.WaitSeconds(1);

    // Wait while the answer grows, until it is long enough.
    int seenBefore = -1;
    // Each pass waits one second before comparing. For counts 10, 12, 12 the loop ends after the
    // second 12, so an answer that has stopped growing costs one extra second. Sixteen or more
    // values end it at once.
    while (true) {
        const int seen = receivedValueCount(link.myIndt_Str());
        if (seen >= kClockReplyValues)
            break;
        link.WaitSeconds(1);
        if (seen == seenBefore)
            break;
        seenBefore = seen;
    }

    const AdapterClockReply reply = recogniseAdapterClockReply(link.myIndt_Str());
    switch (reply.outcome) {
    case AdapterClockReply::Outcome::WrongData:
        ctx_.status(u8("收到【数据】错误。"));
        return;
    case AdapterClockReply::Outcome::NoAnswer:
        ctx_.status(u8("【数据适配器】无应答！"));
        return;
    case AdapterClockReply::Outcome::Valid:
        break;
    }
    const QStringList lines{u8("◆适配器内时钟是："), reply.text(), QString(), u8("◇查询于："),
                            askedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    ctx_.status(lines.join(QStringLiteral("\r\n")));
}

void AdapterCommands::CheckAdapterClock()
{
    ctx_.status(u8(kCheckingAdapterClock));
    ChkSpqClock();
}

void AdapterCommands::SetAndCheckAdapterClock()
{
    ctx_.status(u8("正设置【数据适配器】的日期和时间..."));
    SetAdapterClock(ctx_.link);
    ctx_.status(u8(kCheckingAdapterClock));
    ChkSpqClock();
}

void AdapterCommands::CheckUsbLine()
{
    UsbLink& link = ctx_.link;
    link.ReconnectLink();
    link.WaitSeconds(1);
    link.setMyIndt_Str(QString());
    link.UsbSend(commandText(frames::queryUsbLine()));
    link.WaitSeconds(1);

    const int values = receivedValueCount(link.myIndt_Str());
    // Six values are the same as seven fields. A short answer gets one more second, but only an
    // empty one ends here; one to five values still go to the recogniser.
    if (values < 6) {
        ctx_.clock.sleepMs(1000);
        if (values < 1) {
            ctx_.status(u8(kNoUsbLineAnswer));
            return;
        }
    }
    const UsbLineReply reply = recogniseUsbLineReply(link.myIndt_Str());
    // A reply with no version number is reported like no answer at all.
    if (!reply.version) {
        ctx_.status(u8(kNoUsbLineAnswer));
        return;
    }
    ctx_.status(u8("【USB适配线】的版本号：") + reply.versionText());
}
