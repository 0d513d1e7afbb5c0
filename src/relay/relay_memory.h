#pragma once

#include "common/app_context.h"

#include <QStringList>

// The controllers that were sent a relay command and have not yet answered a
// release, kept in AppSettings (section JDQ_Ctl, key sent) so that stopping relay
// control after a restart still opens their relays.

// Adds a four-digit controller ID (kept once, in the order first sent).
void rememberRelayController(const AppContext& ctx, const QString& id);
QStringList rememberedRelayControllers(const AppContext& ctx);
// Drops the controllers that answered a release.
void forgetRelayControllers(const AppContext& ctx, const QStringList& released);
