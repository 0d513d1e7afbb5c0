#pragma once

#include <QString>
#include <QStringList>

// The text of "查看各站主要配置": for every station record, in slot order, its
// number, collector ID, sensor flags and whether it is enabled, then an empty
// line; a record that is not seven fields gets one line naming it as wrong.
// Lines end with CR LF.
QString stationSummary(const QStringList& recordTexts);
