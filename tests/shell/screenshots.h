#pragma once

#include <QDir>
#include <QWidget>

// Keeps a picture of a window for looking at it, when CORVEXA_SCREENSHOTS
// names a folder; does nothing otherwise.
inline void keepScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("CORVEXA_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name);
}
