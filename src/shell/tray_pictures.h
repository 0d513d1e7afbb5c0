#pragma once

#include <QImage>

// The program's icon (a thermometer in a concrete block) and the three
// pictures of its tray animation (the column rising), drawn by the program.
QImage programIconPicture();
// frame 0..2
QImage trayAnimationPicture(int frame);
