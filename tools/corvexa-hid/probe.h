#pragma once

#include "traffic_recorder.h"

#include "device/usb_link.h"

#include <QStringList>
#include <QTextStream>

// One frame of the command set sent the way the program sends it, the reports
// that passed meanwhile, and what the reply recognisers make of the answer.
class Probe {
public:
    enum Result { Recognised = 0, NotRecognised = 1, BadArguments = 2 };

    Probe(UsbLink& link, TrafficRecorder& recorder, QTextStream& out)
        : link_(link), recorder_(recorder), out_(out)
    {
    }

    // `command` and its arguments, as on the command line (see usage()).
    Result run(const QString& command, const QStringList& args);

    static QString usage();

private:
    Result readCollector(const QStringList& args, bool relays);
    Result readBackup(const QStringList& args);
    Result readClock();
    Result queryAdapter();
    Result queryLine();
    Result broadcast(const QString& command, const QStringList& args);
    Result raw(const QStringList& args);
    Result adapterCommand(const QString& command, const QStringList& args);

    // Sends raw bytes with Usb_SendReceiveDt and prints what happened.
    void sendRaw(const QString& name, const std::vector<std::uint8_t>& frame, int rcvNumbs);
    // Sends a CommandText with UsbSend, as the senders whose `myIndt_Str` is cleared first.
    void sendText(const QString& name, const QString& text);
    // The waits of an answer that grows: `first` seconds, then one-second steps
    // while the text grows, until it holds `values` values.
    void waitForValues(int values, int first);
    void wait(int seconds);
    // Lists the reports written and received since the last listing.
    void listTraffic();
    void printReceived();

    UsbLink& link_;
    TrafficRecorder& recorder_;
    QTextStream& out_;
    std::int64_t sentAtMs_ = 0;
};
