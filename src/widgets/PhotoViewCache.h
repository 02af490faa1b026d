#pragma once
// The photo window's composition on screen: premultiplied pictures at the
// canvas size, kept between paints so that a change redraws only its own area.
// Saving and the tools never read it; they compose afresh with ComposeView.
#include "widgets/PhotoView.h"

#include <QImage>
#include <QRect>
#include <vector>

// One stamp as the screen composition last drew it.
struct ViewItem {
    const Stamp* stamp = nullptr;
    qint64 key = 0;
    QRect rect;
    bool operator==(const ViewItem&) const = default;
};

// What the screen composition is made of, in drawing order.
struct ViewScene {
    QSize size;
    qint64 baseKey = 0;
    qint64 frameKey = 0;
    std::vector<ViewItem> items;
};

// The screen composition, premultiplied and at the canvas size: the base and
// the frame in that format, the composition itself, and while one stamp changes
// (dragged, sized, turned) the layers below and above it, so that each step
// redraws only that stamp's area from three pictures.
struct PhotoView::ViewCache {
    ViewScene scene;  // what `view` shows
    QImage view;
    QImage base;
    QImage baseSource;  // keeps the pixels `base` may share alive
    qint64 baseKey = 0;
    bool opaque = false;  // the base, and so the whole composition, has no transparent pixel
    QImage frame;
    qint64 frameKey = 0;
    // The layers hold the scene of `layerScene` but for the stamp at `layerIndex`.
    QImage below, above;
    ViewScene layerScene;
    int layerIndex = -1;
    // The base picture changed from the key `from` to `to` in `area` only.
    struct BasePatch {
        qint64 from = 0;
        qint64 to = 0;
        QRect area;
    };
    BasePatch patch;
    // Every stamp and the frame over a transparent picture, for a base that changes
    // under them (a preview); made for `overlayScene`.
    QImage overlay;
    ViewScene overlayScene;

    bool OverlayFits(const ViewScene& scene) const
    {
        return !overlay.isNull() && overlayScene.size == scene.size && overlayScene.frameKey == scene.frameKey
            && overlayScene.items == scene.items;
    }

    void NoteBaseChange(qint64 from, qint64 to, const QRect& area)
    {
        // A second change before the composition took the first covers both.
        if (patch.to == from && patch.from != 0)
            patch = {patch.from, to, patch.area | area};
        else
            patch = {from, to, area};
    }

    // Whether the layers hold `scene` but for the stamp at `index`.
    bool LayersFit(const ViewScene& scene, int index) const
    {
        const ViewScene& held = layerScene;
        if (below.isNull() || layerIndex != index || held.size != scene.size || held.baseKey != scene.baseKey
            || held.frameKey != scene.frameKey || held.items.size() != scene.items.size())
            return false;
        for (std::size_t i = 0; i < scene.items.size(); ++i) {
            if (held.items[i].stamp != scene.items[i].stamp)
                return false;
            if (static_cast<int>(i) != index && !(held.items[i] == scene.items[i]))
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
