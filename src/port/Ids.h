#pragma once
// Every control id of the program, in one place.
#include <cstdint>

using UINT = std::uint32_t;

// Control ids of the main window and the panels.
enum : UINT {
    IDC_MINIMIZE = 300,
    IDC_HELP = 301,
    IDC_CLOSE = 302,
    IDC_OPEN = 303,
    IDC_SAVE_AS = 304,
    IDC_UNDO = 305,
    IDC_ERASE = 306,
    IDC_RESET = 307,
    IDC_TOOL_FRAME = 308,
    IDC_TOOL_STAMP = 309,
    IDC_TOOL_DISTORTION = 310,
    IDC_TOOL_ANIMATION = 311,
    IDC_PAGE_UP = 312,
    IDC_PAGE_DOWN = 313,
    IDC_ZOOM_IN = 314,
    IDC_ZOOM_OUT = 315,
    IDC_TOOL_KALEIDOSCOPE = 316,
    IDC_ROTATE_LEFT = 317,
    IDC_ROTATE_RIGHT = 318,
    IDC_FLIP_UP = 319,
    IDC_FLIP_LEFT = 320,
    IDC_PRINT = 321,
    IDC_PHOTO_WND = 1015,
    IDC_STAMP_LIST = 1016,
    IDC_FRAME_LIST = 1017,
    IDC_ANIMATION_LIST = 1018,
    IDC_DISTORTION_LIST = 1019,
    IDC_KALEIDOSCOPE_LIST = 1020,
};
