#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class UsbLink;

// The bench work of the factory window, without the window: testing a
// collector's RS-485 link by broadcast, giving it its ID, setting its uplink
// rate, and writing an adapter's ID. One device at a time sits on the bus.
//
// Each operation writes its outcome into one of the four result fields
// (what the operator reads beside the button) and may show a message.
class FactoryMode {
public:
    enum Field { BroadcastResult = 0, CollectorIdResult = 1, RateResult = 2, AdapterResult = 3 };

    struct Outputs {
        // A result field takes a new text (shown at once, before a wait).
        std::function<void(Field, const QString&)> setResult;
        // A message box for input that is not sent.
        std::function<void(const QString&)> message;
        // The adapter check of the main screen; its outcome is read back from
        // the main screen's status text.
        std::function<void()> adapterCheck;
        std::function<QString()> statusText;
    };

    FactoryMode(UsbLink& link, Outputs outputs);

    // "测试": TestCollector, then the reply check into BroadcastResult.
    void testCollector();
    // "发送" of the collector ID field. An ID outside 1..9999 gives the range
    // message and sends nothing.
    void setCollectorId(const QString& idText);
    // "修改单片机上行波特率" with the list's text ("2400", "4800").
    void setCollectorRate(const QString& rateText);
    // "发送" of the adapter ID field.
    void writeAdapterId(const QString& idText);

    // Whether the collector answered the last exchange, as the result text
    // (the reply check, also used by the tests).
    QString CollectorAnswered();

private:
    UsbLink& link_;
    Outputs out_;
};

// The collector ID the field asks for: its leading number rounded half to even,
// or nothing when that number is below 1 or above 9999.
std::optional<int> factoryCollectorId(const QString& idText);
// The uplink rate byte (baud / 100, whole part) the list text asks for, or
// nothing when it is not a number or does not fit in 1..255.
std::optional<std::uint8_t> factoryRateByte(const QString& rateText);
// The four ID bytes of an adapter ID field: the text, when it is a whole number,
// written with at least eight digits; its first eight characters cut into four
// pairs, each read by its leading number (a pair that reads as no number of
// 0..99 counts as 0).
std::array<std::uint8_t, 4> factoryAdapterIdBytes(const QString& idText);
