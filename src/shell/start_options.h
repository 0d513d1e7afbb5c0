#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a start:
//   --home DIR | --home=DIR   the ProgramFolder (see AppContext)
//   --simulator[=FILE]        the built-in device simulator instead of the
//                             USB device (FILE describes the bus; none = the
//                             default bus)
//   autorun                   (any letter case) start without the login
//   --quit-after-first-paint  end as soon as the main screen has been painted
//                             (used to time the start-up)
struct StartOptions {
    bool autorun = false;
    bool simulator = false;
    QString simulatorFile;
    bool quitAfterFirstPaint = false;
    // The start argument: the command line without the options above.
    QString startArgument;
};

// `arguments` is the full list, argv[0] first.
StartOptions parseStartOptions(const QStringList& arguments);
