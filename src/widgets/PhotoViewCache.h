#pragma once
// The photo window's composition on screen, kept between paints so that a change
// redraws only its own area. It is made at the window's own size in device
// pixels from layers scaled once each (the canvas, every stamp, the frame), so
// that a paint only copies and a stamp's step blends only its own area. Saving
// and the tools never read it; they compose afresh at the canvas size.
#include "widgets/PhotoView.h"

#include <QImage>
#include <QRect>
#include <unordered_map>
#include <vector>

// One stamp as the screen composition last drew it: where, in view pixels.
struct ViewItem {
    const Stamp* stamp = nullptr;
    qint64 key = 0;
    QRect rect;
    bool operator==(const ViewItem&) const = default;
};

// What the screen composition is made of, in drawing order.
struct ViewScene {
    QSize canvas;
    QSize view;
    qint64 baseKey = 0;
    qint64 frameKey = 0;
    std::vector<ViewItem> items;
};

// A stamp's picture scaled to the view, made again only when the stamp's
// picture or its size on the view changes; a move only places it elsewhere.
struct ScaledStamp {
    qint64 key = 0;
    QSize size;
    QImage picture;
};

struct PhotoView::ViewCache {
    ViewScene scene;  // what `view` shows
    QImage view;
    // The base (the canvas or a tool's picture in its place) scaled to the view.
    QImage base;
    qint64 baseKey = 0;
    bool opaque = false;  // the base, and so the whole composition, has no transparent pixel
    QImage frame;
    qint64 frameKey = 0;
    std::unordered_map<const Stamp*, ScaledStamp> stamps;
    // The layers hold the scene of `layerScene` but for the stamp at `layerIndex`.
    QImage below, above;
    ViewScene layerScene;
    int layerIndex = -1;
    // The base picture changed from the key `from` to `to` in `area` (canvas pixels) only.
    struct BasePatch {
        qint64 from = 0;
        qint64 to = 0;
        QRect area;
    };
    BasePatch patch;
    // The tool's overlay scaled to the view, made again when the picture or its size changes.
    ScaledStamp toolOverlay;
    // Every stamp and the frame over a transparent picture, for a base that changes
    // under them (a preview); made for `overlayScene`.
    QImage overlay;
    ViewScene overlayScene;

    bool OverlayFits(const ViewScene& now) const
    {
        return !overlay.isNull() && overlayScene.view == now.view && overlayScene.frameKey == now.frameKey
            && overlayScene.items == now.items;
    }

    void NoteBaseChange(qint64 from, qint64 to, const QRect& area)
    {
        // A second change before the composition took the first covers both.
        if (patch.to == from && patch.from != 0)
            patch = {patch.from, to, patch.area | area};
        else
            patch = {from, to, area};
    }

    // Whether the layers hold `now` but for the stamp at `index`.
    bool LayersFit(const ViewScene& now, int index) const
    {
        const ViewScene& held = layerScene;
        if (below.isNull() || layerIndex != index || held.view != now.view || held.baseKey != now.baseKey
            || held.frameKey != now.frameKey || held.items.size() != now.items.size())
            return false;
        for (std::size_t i = 0; i < now.items.size(); ++i) {
            if (held.items[i].stamp != now.items[i].stamp)
                return false;
            if (static_cast<int>(i) != index && !(held.items[i] == now.items[i]))
                return false;
        }
        return true;
    }

    void DropLayers()
    {
        below = QImage();
        above = QImage();
        layerScene = ViewScene();
        layerIndex = -1;
    }
};
