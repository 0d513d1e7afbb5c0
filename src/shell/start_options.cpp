/*
 * Splits the command line into the start options and the start argument, which is every word that
 * is not an option, joined by single spaces.
 */
#include "shell/start_options.h"

StartOptions parseStartOptions(const QStringList& arguments)
{
    StartOptions options;
    QStringList plain;
    // Starts at 1 to skip the program's own path.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--home")) {
            // Skips the value as well; when "--home" comes last the loop simply ends.
            ++i; // its value is the ProgramFolder, read by AppContext
        } else if (arg.startsWith(QLatin1String("--home="))) {
        } else if (arg == QLatin1String("--simulator")) {
            options.simulator = true;
        } else if (arg.startsWith(QLatin1String("--simulator="))) {
            options.simulator = true;
            // Example: "--simulator=bus.txt" gives simulator true and simulatorFile "bus.txt";
            // "--simulator=" gives an empty file, meaning the default bus.
            options.simulatorFile = arg.mid(QStringLiteral("--simulator=").size());
        } else if (arg == QLatin1String("--quit-after-first-paint")) {
            options.quitAfterFirstPaint = true;
        } else {
            plain << arg;
        }
    }
    options.startArgument = plain.join(QLatin1Char(' ')).trimmed();
    // The start argument is compared in lower case.
    options.autorun = options.startArgument.toLower() == QLatin1String("autorun");
    return options;
}
