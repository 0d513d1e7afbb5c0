#pragma once

#include "common/app_context.h"

#include <QString>

// What the program does on its way to the main screen before any window of its
// own appears, and on its way out.

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
ProgramVersion programVersion();

// "版本：1.0.0" (splash) and "ver.1.0.0" (main screen status bar).
QString splashVersionText(const ProgramVersion& version);
QString statusBarVersionText(const ProgramVersion& version);

// Writes the ProgramFolder to 设置/路径 of AppSettings (every start).
void recordProgramFolder(const AppContext& ctx);

// The splash's database work (see prepareStoresAtStart): its cost does not
// grow with the readings held. Returns the messages for the operator (a
// damaged store rebuilt or kept aside, an interrupted repair finished); other
// failures show when the files are used.
QStringList repairAndCreateStores(const AppContext& ctx);

// Exit is refused while relay control is switched on (JDQ_Ctl/used not "0"):
// the relay controllers must be stopped and switched off first.
bool relayControlBlocksExit(const AppContext& ctx);
