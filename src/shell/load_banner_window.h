#pragma once

#include <QWidget>

// show_load, the first window of a start: a small borderless red window in the
// middle of the screen with "程序正在调入...请稍候", as wide as its text and 1.2
// times as high. The splash closes it as soon as it has loaded.
class ShowLoad : public QWidget {
    Q_OBJECT
public:
    ShowLoad();
};
