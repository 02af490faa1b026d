#pragma once
// The values that the panels and the photo window hand to the main window with
// their signals.
#include "image/ImageFile.h"

class ThumbSlot;

// A request for the zoom slider: its range and the value to show. The slider's
// changes go to the one that asked.
struct SliderRecord {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

// A thumbnail the pointer moved over: its client top-left corner on the screen,
// its picture (owned by the thumbnail, may be null), its client width, whether it
// belongs to the stamp panel, and the thumbnail itself.
struct HoverRecord {
    int screenX = 0;
    int screenY = 0;
    const NamedPicture* picture = nullptr;
    int thumbWidth = 0;
    bool stamp = false;
    ThumbSlot* slot = nullptr;
};
