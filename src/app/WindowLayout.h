#pragma once
// Places the main window's controls for any client size in the 1934 x 1404
// design space: the photo height is kept a multiple of 10 pixels and the ten
// left buttons each take a tenth of it.
#include "port/Geometry.h"

#include <vector>

class Window;

inline constexpr int kDesignWidth = 1934;
inline constexpr int kDesignHeight = 1404;

// The parts of the main window, in design units.
inline constexpr int kTopButtonSide = 41;       // the square buttons of the top row
inline constexpr int kTopButtonGap = 2;         // between top buttons, and right of them after a resize
inline constexpr int kCloseButtonMargin = 5;    // right of the close button in the start layout
inline constexpr int kLeftColumnWidth = 144;
inline constexpr int kPhotoWidth = 1600;
inline constexpr int kPhotoHeight = 1200;
inline constexpr int kPhotoTop = (kDesignHeight - kPhotoHeight) / 2;  // equal bands above and below
inline constexpr int kLeftButtonCount = 10;     // they share the photo's height evenly
inline constexpr int kLeftButtonHeight = kPhotoHeight / kLeftButtonCount;
inline constexpr int kPanelLeft = kLeftColumnWidth + kPhotoWidth;
inline constexpr int kBottomRowHeight = 100;
inline constexpr int kBottomButtonWidth = 118;
inline constexpr int kSliderWidth = 310;
inline constexpr int kTurnButtonsLeft = 1272;   // the rotate and mirror buttons, from the window's left edge
inline constexpr int kTitleLeft = 250;          // the photo's name in the top band
inline constexpr int kTitleTop = 41;
inline constexpr int kTitleHeight = 61;
inline constexpr int kTitleFontSize = 48;

enum LayoutGroup : int { GROUP_TOP = 1, GROUP_LEFT = 2, GROUP_PHOTO = 3, GROUP_PANELS = 4, GROUP_BOTTOM = 5 };

class WindowLayout {
public:
    // Appends a record for an existing window; returns whether it was added.
    bool Add(Window* window, int group, int index);
    // Moves every registered window (without repainting) for the client
    // rectangle and returns the new scale.
    double Rescale(const PixelRect& client);
    // The rectangle each record gets for `client`, in record order.
    std::vector<PixelRect> Layout(const PixelRect& client, double* scale = nullptr) const;

private:
    struct Record {
        Window* window;
        int group;
        int index;
    };
    std::vector<Record> m_records;
};

struct StartSize {
    double scale = 0;
    int width = 0;
    int height = 0;
};

// The largest window of the design proportions that fits the screen above the taskbar.
StartSize ComputeStartSize(int screenWidth, int screenHeight, int taskbarHeight);

// The sizing rule while the user drags the border: `requested` is the proposed
// rectangle; the result keeps the design proportions and never exceeds the start size.
PixelRect ApplySizingRule(const PixelRect& requested, int& lastWidth, int maxWidth, int maxHeight);
