#pragma once

#include <QImage>

// The pictures of the start-up windows, drawn by the program itself.

// The splash picture, 9345 × 6255 twips: a pour in section with its sensor
// chain, the product title and the maker.
QImage splashPicture();

// The two picture buttons of the administrator choice window: the station
// layout (left) and the monitoring screen (right).
QImage layoutChoicePicture();
QImage monitorChoicePicture();
