#pragma once
// Every message, timer and control id of the program, in one place.
#include <cstdint>

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Window messages understood by the port layer's windows.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SETCURSOR = 0x0020,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_MOUSEHOVER = 0x02A1,
    WM_MOUSELEAVE = 0x02A3,
    WM_USER = 1024,
};

// Private messages between the program's windows.
enum : UINT {
    WM_THUMB_PICKED = WM_USER + 1000,   // thumbnail -> its panel; wParam the thumbnail
    WM_SHOW_SLIDER = WM_USER + 1001,    // -> main window; wParam 1 show / 0 hide, lParam slider record or 0
    WM_THUMB_HOVER = WM_USER + 1003,    // thumbnail -> main window; wParam thumbnail, lParam hover record
    WM_PHOTO_PAINTED = WM_USER + 1004,  // photo window -> main window after every paint
    WM_DRAG_ENTER = WM_USER + 1976,     // drop target -> its window; wParam drop info
    WM_DRAG_OVER = WM_USER + 1977,
    WM_DROP = WM_USER + 1978,
    WM_DROP_EX = WM_USER + 1979,
    WM_DRAG_LEAVE = WM_USER + 1980,
};

// Window timers.
enum : UINT {
    TIMER_SLIDER_DRAG = 5260,       // 30 ms, zoom slider
    TIMER_DISTORTION_PREVIEW = 5360,     // 100 ms, photo window
    TIMER_ANIMATION = 5460,         // 50 ms sphere, 33 ms otherwise, photo window
    TIMER_KALEIDOSCOPE_PREVIEW = 5560,   // 30 ms, photo window
    TIMER_BOX_LEAVE = 5660,         // 30 ms, hover box
};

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
    IDC_PHOTO_WND = 1015,
    IDC_STAMP_LIST = 1016,
    IDC_FRAME_LIST = 1017,
    IDC_ANIMATION_LIST = 1018,
    IDC_DISTORTION_LIST = 1019,
    IDC_KALEIDOSCOPE_LIST = 1020,
};

// Tool modes shared by the main window and the photo window.
enum ToolMode : int {
    MODE_NONE = 0,
    MODE_FRAME = 1,
    MODE_STAMP = 2,
    MODE_DISTORTION = 3,
    MODE_ANIMATION = 4,
    MODE_KALEIDOSCOPE = 5,
};
