#pragma once

#include "common/app_context.h"

#include <QString>

// Where the map's background picture comes from.
struct MapPictureChoice {
    enum class Kind {
        None,    // map_use is not 1: the map has no picture
        BuiltIn, // map_use 1 and map_file names no existing file: the built-in site picture
        File,    // map_use 1 and map_file exists: that file
    };
    Kind kind = Kind::None;
    QString path; // for Kind::File
};

// What the main screen shows from the settings when it opens, read in the
// order in which the window reads them (the first reader of a key in a fresh
// installation writes its default).
struct MainScreenSettings {
    QString webLabel;            // LblDat2Web
    bool webChecked = false;     // menu 数据上网
    QString relayLabel;          // LblCtl_Jdq
    bool relayOn = false;        // menu 继电器控制 checked, stop button enabled
    QString alarmLabel;          // Label7
    bool autorunChecked = false; // menu 启动Windows时自动运行本软件
    QString intervalCaption;     // Lbl_TimeDist
    MapPictureChoice map;
};

MainScreenSettings readMainScreenSettings(const AppContext& ctx);

// Label7: "温差报警值:" + threshold + "℃" while the alarm is on, else
// "未启用温差报警" (also after the alarm dialog).
QString alarmLabelText(const AppContext& ctx);

// The choice of background picture from map_use and map_file.
MapPictureChoice mapPictureChoice(const AppContext& ctx);
