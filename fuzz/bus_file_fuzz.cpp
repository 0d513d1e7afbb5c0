// The bus file of the device simulator (--simulator=FILE).
#include "device/simulator/bus_file.h"
#include "fuzz_text.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0, 0));
    QString why;
    (void)parseBusText(fuzzText(data, size), start, &why);
    return 0;
}
