#pragma once
// The records that controls hand to the main window by address in LPARAM. They
// stay inside the process, so their window and picture fields are pointer-sized.
#include "image/ImageFile.h"
#include "port/Window.h"

#include <cstdint>

// WM_SHOW_SLIDER (wParam 1): the range, the value to show and the window that is
// to receive the slider's changes.
struct SliderRecord {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
    Window* target = nullptr;
};

// WM_THUMB_HOVER: the thumbnail's client top-left corner on the screen, its
// picture (owned by the thumbnail, may be null), its client width and whether it
// belongs to the stamp panel (1) or not (0).
struct HoverRecord {
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    const NamedPicture* picture = nullptr;
    std::int32_t thumbWidth = 0;
    std::int32_t stampFlag = 0;
};

// The main window a control reports to: the top-level window it lives in.
inline Window* MainWndOf(const QWidget* control)
{
    return qobject_cast<Window*>(control->window());
}
