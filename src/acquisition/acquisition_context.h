#pragma once

#include "acquisition/acquisition_host.h"
#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "common/clock.h"
#include "device/usb_link.h"

#include <QString>
#include <QStringList>

class ReadingSaver;
class SubstitutionOffsets;

// What every part of the acquisition works with: the clock, the device link,
// the ProgramFolder, the main screen model and the main window's services.
struct AcquisitionContext {
    Clock& clock;
    UsbLink& link;
    const AppContext& app;
    MainScreenModel& model;
    AcquisitionHost& host;
    SubstitutionOffsets& offsets;
    ReadingSaver& saver;

    // Writes one TrafficLog line (items joined by "，").
    void log(const QStringList& items) const;
    // The current time as TrafficLog lines write it: "yyyy-mm-dd hh:nn:ss".
    QString logTime() const;
    // The status box `Text1`.
    void status(const QString& text) const { model.setStatusText(text); }
};
