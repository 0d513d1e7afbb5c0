#pragma once

#include <QString>

#include <vector>

// One station label of the main screen as the relay window reads it: the station
// number (field 0 of its record) and the text of its temperature pop-up, one value
// per line, sensor 1# first.
struct ShownStation {
    QString number;
    QString popupText;
};

struct WenduAllText {
    QString WenduAll; // station k div 8 + 1, sensor k mod 8 + 1 at item k of the ";" split
    int CjqNum = 0;   // number of station labels
};

// For station numbers 1 to the number of labels and sensors 1# to 8#: the shown
// value followed by ";". "E1" in any letter case becomes "220"; a number without a
// label, or a pop-up with fewer lines, gives empty values. Of two labels with the
// same number the later one counts.
WenduAllText buildWenduAll(const std::vector<ShownStation>& stations);
