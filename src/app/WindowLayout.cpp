#include "app/WindowLayout.h"

#include "widgets/Window.h"

#include <algorithm>

namespace {

// The scale is a ratio such as P / 1200, so products like 1200 s are meant to be
// whole numbers; a tiny slack keeps the floating-point error of the ratio from
// truncating them one pixel short.
int TruncScaled(double v)
{
    return Trunc(v + (v >= 0 ? 1e-7 : -1e-7));
}

} // namespace

bool WindowLayout::Add(Window* window, int group, int index)
{
    if (!window)
        return false;
    m_records.push_back({window, group, index});
    return true;
}

std::vector<PixelRect> WindowLayout::Layout(const PixelRect& client, double* scaleOut) const
{
    const int rw = client.Width();
    const int rh = client.Height();
    double s = 0;
    int offX = 0;
    int dh = 0;
    if (static_cast<long long>(rh) * kDesignWidth < static_cast<long long>(rw) * kDesignHeight) {
        s = static_cast<double>(rh) / kDesignHeight;
        const int dw = TruncScaled(kDesignWidth * s);
        dh = rh;
        offX = (rw - dw) / 2;
    } else {
        s = static_cast<double>(rw) / kDesignWidth;
        dh = TruncScaled(kDesignHeight * s);
    }
    const int offY = 0;
    int p = TruncScaled(kPhotoHeight * s);
    p -= p % kLeftButtonCount;
    s = p / static_cast<double>(kPhotoHeight);
    const int step = p / kLeftButtonCount;
    const int t0 = offY + (dh - p) / 2;

    std::vector<PixelRect> rects;
    rects.reserve(m_records.size());
    int cx = 0;
    int cy = 0;
    for (const Record& r : m_records) {
        PixelRect rc;
        switch (r.group) {
        case GROUP_TOP: {
            const int left = TruncScaled(rw - (kTopButtonSide * s + kTopButtonGap) * (r.index + 1));
            rc = PixelRect(left, 0, TruncScaled(left + kTopButtonSide * s), TruncScaled(kTopButtonSide * s));
            break;
        }
        case GROUP_LEFT: {
            const int top = t0 + r.index * step;
            rc = PixelRect(0, top, TruncScaled(offX + kLeftColumnWidth * s), top + step);
            break;
        }
        case GROUP_PHOTO: {
            const int left = TruncScaled(offX + kLeftColumnWidth * s);
            rc = PixelRect(left, t0, left + TruncScaled(kPhotoWidth * s), TruncScaled(t0 + kPhotoHeight * s));
            break;
        }
        case GROUP_PANELS:
            rc = PixelRect(TruncScaled(offX + kPanelLeft * s - 1), t0, client.right, t0 + p);
            break;
        case GROUP_BOTTOM: {
            if (r.index == 0) {
                cx = TruncScaled(offX + kLeftColumnWidth * s);
                cy = t0 + p;
            }
            if (r.index == 3)
                cx = TruncScaled(kTurnButtonsLeft * s);
            const int width = r.index == 1 ? kSliderWidth : kBottomButtonWidth;
            rc = PixelRect(cx, cy, TruncScaled(cx + width * s), TruncScaled(cy + kBottomRowHeight * s));
            cx = rc.right;
            break;
        }
        default:
            break;
        }
        rects.push_back(rc);
    }
    if (scaleOut)
        *scaleOut = s;
    return rects;
}

double WindowLayout::Rescale(const PixelRect& client)
{
    double s = 0;
    const std::vector<PixelRect> rects = Layout(client, &s);
    for (size_t i = 0; i < m_records.size(); ++i)
        m_records[i].window->MoveWindow(rects[i], false);
    return s;
}

StartSize ComputeStartSize(int screenWidth, int screenHeight, int taskbarHeight)
{
    const int aw = screenWidth;
    // Two rows beyond the taskbar's top edge, but never beyond the screen: a
    // window taller than the screen would be pushed off its top edge.
    const int ah = std::min(screenHeight + 2 - taskbarHeight, screenHeight);
    StartSize r;
    if (static_cast<long long>(ah) * kDesignWidth < static_cast<long long>(aw) * kDesignHeight) {
        r.scale = static_cast<double>(ah) / kDesignHeight;
        r.width = Trunc(r.scale * kDesignWidth);
        r.height = ah;
    } else {
        r.scale = static_cast<double>(aw) / kDesignWidth;
        r.width = aw;
        r.height = Trunc(r.scale * kDesignHeight);
    }
    return r;
}

PixelRect ApplySizingRule(const PixelRect& requested, int& lastWidth, int maxWidth, int maxHeight)
{
    const int w = requested.Width();
    const int h = requested.Height();
    PixelRect r = requested;
    if (w == lastWidth)
        r.right = r.left + h * kDesignWidth / kDesignHeight;
    else
        r.bottom = r.top + w * kDesignHeight / kDesignWidth;
    lastWidth = r.Width();
    // The size the rule gives decides, not the one asked for: an edge dragged
    // at full size asks for the full width and would otherwise never shrink.
    if (r.Width() >= maxWidth || r.Height() >= maxHeight)
        r = PixelRect(r.left, r.top, r.left + maxWidth, r.top + maxHeight);
    return r;
}
