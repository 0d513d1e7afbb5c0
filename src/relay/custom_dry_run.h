#pragma once

#include "relay/customs.h"
#include "relay/relay_form_object.h"
#include "relay/vbscript/value.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

class Clock;

// Dry runs use the same "TheForm" object as the relay window.
using DryRunForm = RelayFormObject;

// corvexa-script: `check FILE` and `run FILE [--wendu TEXT] [--cjqnum N]
// [--time yyyymmddhhnnss] [--proc Main]`. Prints to `out`; message boxes and the
// commands shown by RefreshCustom go to `diag`. Returns the exit code: 0 success,
// 1 a syntax or run-time error of the script, 2 a usage or file error. Without
// --time the time comes from `clock`.
int runScriptTool(const QStringList& arguments, QTextStream& out, QTextStream& diag, Clock& clock);
