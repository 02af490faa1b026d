// The photo window's paint: the cached screen composition brought up to the
// scene, and only the changed part of the window painted.
#include "widgets/PhotoViewCache.h"
#include "document/Stamp.h"
#include "image/Bitmaps.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

const ViewItem* FindItem(const std::vector<ViewItem>& items, const Stamp* stamp)
{
    // Linear search by stamp pointer; null when the stamp is not in the list.
    const auto it = std::find_if(items.begin(), items.end(), [stamp](const ViewItem& i) { return i.stamp == stamp; });
    return it == items.end() ? nullptr : &*it;
}

// The stamps drawn alike in both scenes, in the order of `scene`.
std::vector<const Stamp*> Unchanged(const ViewScene& scene, const ViewScene& other)
{
    std::vector<const Stamp*> same;
    for (const ViewItem& item : scene.items) {
        const ViewItem* match = FindItem(other.items, item.stamp);
        // A stamp counts only when the other scene has it with the same key and rectangle.
        if (match && *match == item)
            same.push_back(item.stamp);
    }
    return same;
}

bool IsOpaque(const QImage& picture)
{
    // A picture without an alpha channel is opaque without scanning its pixels.
    if (!picture.hasAlphaChannel())
        return true;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // ANDing every pixel into 0xFF000000 keeps only the alpha bits, which stay 255 only if
        // every pixel of the row has alpha 255.
        QRgb all = 0xFF000000;
        for (int x = 0; x < picture.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// Where a canvas rectangle lands on the view: each edge scaled and rounded, so
// that neighbouring rectangles meet.
QRect Place(const QRect& canvas, double sx, double sy)
{
    // Edges rather than sizes are scaled: at sx 0.5 canvas columns 3..6 land on 2..3 (1.5 rounds
    // to 2, 3.5 to 4, less one), and a neighbour from column 7 starts at 4.
    const QPoint topLeft(qRound(canvas.left() * sx), qRound(canvas.top() * sy));
    const QPoint bottomRight(qRound((canvas.right() + 1) * sx), qRound((canvas.bottom() + 1) * sy));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// The view pixels a change of a canvas rectangle can reach, the smoothing's
// one neighbouring pixel included.
QRect Reach(const QRect& canvas, double sx, double sy, const QRect& view)
{
    if (canvas.isEmpty())
        return {};
    // One canvas pixel is added on each side before scaling and one view pixel after: at sx 2
    // canvas left 10 gives floor(9*2)-1 = 17.
    const QPoint topLeft(int(std::floor((canvas.left() - 1) * sx)) - 1, int(std::floor((canvas.top() - 1) * sy)) - 1);
    const QPoint bottomRight(int(std::ceil((canvas.right() + 2) * sx)) + 1, int(std::ceil((canvas.bottom() + 2) * sy)) + 1);
    return QRect(topLeft, bottomRight) & view;
}

// Paints `picture` scaled over the whole of `target`, within `area` only.
void DrawScaled(QImage& target, const QImage& picture, const QRect& area, QPainter::CompositionMode mode)
{
    QPainter painter(&target);
    painter.setCompositionMode(mode);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(area);
    // The whole picture maps onto the whole target; the clip limits which pixels are written.
    painter.drawImage(target.rect(), picture);
}

// Draws the stamps from `first` up to `last` (exclusive), then the frame when
// there is one, inside `area` of the target.
void DrawItems(QImage& target, const QRect& area, const ViewScene& scene, std::size_t first, std::size_t last,
               const std::unordered_map<const Stamp*, ScaledStamp>& stamps, const QImage& frame)
{
    QPainter painter(&target);
    painter.setClipRect(area);
    for (std::size_t i = first; i < last; ++i) {
        const ViewItem& item = scene.items[i];
        // Stamps outside the area are skipped; every drawn stamp must be in the map, as at()
        // throws otherwise.
        if (item.rect.intersects(area))
            painter.drawImage(item.rect.topLeft(), stamps.at(item.stamp).picture);
    }
    if (!frame.isNull())
        painter.drawImage(area.topLeft(), frame, area);
}

} // namespace

void PhotoView::RecomposeView()
{
    // The pictures it was made from stay; only what was composed of them goes.
    m_viewCache->scene = ViewScene();
    // The layers held the old scene too, so they go with it.
    m_viewCache->DropLayers();
    Invalidate();
}

QRect PhotoView::CanvasToClient(const QRect& rect) const
{
    if (rect.isEmpty() || !HasPhoto())
        return {};
    const QSize canvas = m_document.Canvas().size();
    // Smoothing reads one canvas pixel beyond each side.
    const auto low = [](int v, int client, int side) { return (v - 1) * client / side - 1; };
    const auto high = [](int v, int client, int side) { return ((v + 1) * client + side - 1) / side + 1; };
    const QRect client(QPoint(low(rect.left(), width(), canvas.width()), low(rect.top(), height(), canvas.height())),
                       QPoint(high(rect.right() + 1, width(), canvas.width()),
                              high(rect.bottom() + 1, height(), canvas.height())));
    // Clipped to the window.
    return client & this->rect();
}

void PhotoView::InvalidateCanvasRect(const QRect& rect)
{
    const QRect client = CanvasToClient(rect);
    if (!client.isEmpty())
        update(client);
}

QSize PhotoView::ViewPixels() const
{
    // A 300x200 window at ratio 1.5 gives 450x300.
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

QRegion PhotoView::UpdateView()
{
    ViewCache& cache = *m_viewCache;
    const QImage* preview = m_mode == ToolKind::Distortion ? m_distortionTool.Base() : nullptr;
    const QImage& base = preview ? *preview : m_document.Canvas();
    const QImage& frame = m_document.Frame();
    const QSize viewSize = ViewPixels();
    if (base.isNull() || viewSize.isEmpty()) {
        // Without a base or with no view size the whole cache is reset and nothing is painted.
        cache = ViewCache();
        return {};
    }
    // Each axis scales on its own; the photo fills the window without keeping its proportions.
    const double sx = double(viewSize.width()) / base.width();
    const double sy = double(viewSize.height()) / base.height();
    const QRect view(QPoint(0, 0), viewSize);

    ViewScene now;
    now.canvas = base.size();
    now.view = viewSize;
    now.baseKey = base.cacheKey();
    now.frameKey = frame.isNull() ? 0 : frame.cacheKey();
    std::unordered_map<const Stamp*, ScaledStamp> scaledStamps;
    // A stamp's scaled picture is taken over from the cache and scaled again only when its picture
    // key or placed size differs, so a move only changes where it is drawn.
    const auto add = [&](const Stamp* stamp) {
        const QRect placed = Place(stamp->ShownRect(), sx, sy);
        ScaledStamp scaled;
        if (auto held = cache.stamps.find(stamp); held != cache.stamps.end())
            scaled = std::move(held->second);
        if (scaled.key != stamp->ShownKey() || scaled.size != placed.size()) {
            const QImage& picture = stamp->ShownPicture();
            scaled.picture = placed.isEmpty() || picture.isNull()
                ? QImage()
                : picture.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            scaled.key = stamp->ShownKey();
            scaled.size = placed.size();
        }
        // The key of the scaled picture goes into the item, and a stamp without a picture gets an
        // empty rectangle, so it is never drawn.
        now.items.push_back({stamp, scaled.picture.cacheKey(), scaled.picture.isNull() ? QRect() : placed});
        scaledStamps[stamp] = std::move(scaled);
    };
    for (int i = 0; i < m_document.StampCount(); ++i)
        add(m_document.StampAt(i));
    // A stamp being dragged in is added last, over all the others.
    if (const Stamp* incoming = m_stampTool.NewStamp())
        add(incoming);
    // Stamps gone from the photo take their scaled pictures with them.
    cache.stamps = std::move(scaledStamps);

    // The area to compose again: everything, or the old and new places of the
    // stamps that changed when the others keep their order.
    const ViewScene& was = cache.scene;
    // A base changed in one area only (a preview) is taken in that area alone.
    const ViewCache::BasePatch patch = std::exchange(cache.patch, {});
    // A patch is used only when it leads from exactly the key the cache was made from to the
    // current one, the cached base is at the view size, the canvas size is the same and the base
    // has no alpha channel.
    const bool basePatched = was.baseKey != now.baseKey && patch.from == was.baseKey && patch.to == now.baseKey
        && cache.baseKey == was.baseKey && cache.base.size() == viewSize && was.canvas == now.canvas
        && !base.hasAlphaChannel();
    const QRect patchArea = basePatched ? Reach(patch.area, sx, sy, view) : QRect();
    // A new view, a new size or canvas, an unpatched base change or a frame change means composing
    // everything.
    bool whole = cache.view.isNull() || was.view != now.view || was.canvas != now.canvas
        || (was.baseKey != now.baseKey && !basePatched) || was.frameKey != now.frameKey;
    QRect dirty;
    std::vector<const Stamp*> changed;
    if (!whole) {
        // The stamps that stayed alike, listed in the old and in the new order, differ only when
        // their order changed: was A,B,C and now B,A,C gives A,B,C against B,A,C, so all is
        // composed.
        whole = Unchanged(was, now) != Unchanged(now, was);
        const std::pair<const ViewScene*, const ViewScene*> sides[] = {{&was, &now}, {&now, &was}};
        // Both directions are walked so a removed stamp's old rectangle and an added stamp's new
        // one are both dirty; each changed stamp is listed once.
        for (const auto& [scene, other] : sides)
            for (const ViewItem& item : scene->items) {
                const ViewItem* match = FindItem(other->items, item.stamp);
                if (!match || !(*match == item)) {
                    dirty |= item.rect;
                    if (std::find(changed.begin(), changed.end(), item.stamp) == changed.end())
                        changed.push_back(item.stamp);
                }
            }
    }
    dirty |= patchArea;
    if (whole)
        dirty = view;
    dirty &= view;

    const Stamp* active = m_stampTool.ActiveStamp();
    // The layers around a stamp are kept only while a stamp is being worked on.
    if (!active)
        cache.DropLayers();
    // Nothing dirty: the scene is recorded and the view stays as it is.
    if (dirty.isEmpty()) {
        cache.scene = std::move(now);
        return {};
    }

    if (basePatched) {
        // Source mode replaces only the patched area of the scaled base.
        DrawScaled(cache.base, base, patchArea, QPainter::CompositionMode_Source);
        cache.baseKey = now.baseKey;
    } else if (cache.baseKey != now.baseKey || cache.base.size() != viewSize) {
        // A full rescale, and the only place the opacity is measured again.
        cache.base = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);
        DrawScaled(cache.base, base, view, QPainter::CompositionMode_Source);
        cache.opaque = IsOpaque(base);
        cache.baseKey = now.baseKey;
    }
    if (frame.isNull()) {
        cache.frame = QImage();
        cache.frameKey = 0;
    } else if (cache.frameKey != now.frameKey || cache.frame.size() != viewSize) {
        // The frame is scaled onto a transparent picture, so the view shows through outside it.
        cache.frame = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);
        cache.frame.fill(Qt::transparent);
        DrawScaled(cache.frame, frame, view, QPainter::CompositionMode_SourceOver);
        cache.frameKey = now.frameKey;
    }
    if (cache.view.size() != viewSize)
        cache.view = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);

    const auto at = std::find_if(now.items.begin(), now.items.end(),
                                 [active](const ViewItem& item) { return item.stamp == active; });
    const int activeIndex = at == now.items.end() ? -1 : static_cast<int>(at - now.items.begin());
    // The fast path needs everything else alike: only the worked stamp changed, it was in the old
    // scene too, and no base patch is pending.
    if (!whole && activeIndex >= 0 && changed.size() == 1 && changed.front() == active
        && FindItem(was.items, active) != nullptr && patchArea.isEmpty()) {
        // Only the stamp worked on changed: its area again from the layers around it.
        if (!cache.LayersFit(now, activeIndex)) {
            if (cache.below.size() != viewSize)
                cache.below = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);
            // Below holds the base and the stamps under the worked one; above holds the stamps
            // over it and the frame on transparency.
            CopyCanvasArea(cache.below, cache.base, view);
            DrawItems(cache.below, view, now, 0, activeIndex, cache.stamps, QImage());
            if (cache.above.size() != viewSize)
                cache.above = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);
            cache.above.fill(Qt::transparent);
            DrawItems(cache.above, view, now, activeIndex + 1, now.items.size(), cache.stamps, cache.frame);
            cache.layerScene = now;
            cache.layerIndex = activeIndex;
        }
        // The dirty area is rebuilt as below, then the worked stamp, then above.
        CopyCanvasArea(cache.view, cache.below, dirty);
        QPainter painter(&cache.view);
        painter.setClipRect(dirty);
        const ViewItem& item = now.items[activeIndex];
        if (!item.rect.isEmpty())
            painter.drawImage(item.rect.topLeft(), cache.stamps.at(active).picture);
        painter.drawImage(dirty.topLeft(), cache.above, dirty);
    } else if (basePatched && changed.empty()) {
        // Only the base changed under the stamps and the frame: one layer over it.
        if (!cache.OverlayFits(now)) {
            // The overlay is made again only when the stamps or frame differ from what it holds; a
            // changing preview base reuses it.
            cache.overlay = QImage(viewSize, QImage::Format_ARGB32_Premultiplied);
            cache.overlay.fill(Qt::transparent);
            DrawItems(cache.overlay, view, now, 0, now.items.size(), cache.stamps, cache.frame);
            cache.overlayScene = now;
        }
        CopyCanvasArea(cache.view, cache.base, dirty);
        QPainter painter(&cache.view);
        painter.drawImage(dirty.topLeft(), cache.overlay, dirty);
    } else {
        // The general case: base, then every stamp and the frame, within the dirty area only.
        CopyCanvasArea(cache.view, cache.base, dirty);
        DrawItems(cache.view, dirty, now, 0, now.items.size(), cache.stamps, cache.frame);
    }
    cache.scene = std::move(now);
    // Back to the window's own coordinates, outwards.
    const qreal ratio = devicePixelRatioF();
    // Rounded outwards to window coordinates: at ratio 1.5, device columns 3..7 give floor(2) = 2
    // and ceil(8/1.5)-1 = 5.
    const QRect client(QPoint(int(std::floor(dirty.left() / ratio)), int(std::floor(dirty.top() / ratio))),
                       QPoint(int(std::ceil((dirty.right() + 1) / ratio)) - 1,
                              int(std::ceil((dirty.bottom() + 1) / ratio)) - 1));
    return client & rect();
}

void PhotoView::paintEvent(QPaintEvent* event)
{
    // The region is kept for OnPaint and cleared after the paint.
    m_paintRegion = event->region();
    Window::paintEvent(event);
    m_paintRegion = QRegion();
}

void PhotoView::OnPaint(QPainter& painter)
{
    const QRect client = rect();
    if (m_peeking) {
        // The peek picture is scaled again only when the window's device size differs, then copied
        // over everything with Source.
        const QSize pixels = client.size() * devicePixelRatioF();
        if (m_peekView.size() != pixels) {
            m_peekView = m_document.Original().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_peekView.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(client.topLeft(), m_peekView);
        return;
    }
    const QImage* shown = nullptr;
    QRegion changed;
    const PhotoTool* tool = CurrentTool();
    // A tool's own picture is shown instead of the cache, so UpdateView is not called and no
    // change is reported.
    if (tool && tool->Shown()) {
        // No stamp is worked on while a tool shows a picture of its own: the layers around one go.
        m_viewCache->DropLayers();
        shown = tool->Shown();
    } else {
        changed = UpdateView();
        shown = &m_viewCache->view;
    }
    // The bounding rectangle of the region given, or the whole window when none is.
    const QRect area = m_paintRegion.isEmpty() ? client : m_paintRegion.boundingRect() & client;
    // Only the cached composition can be opaque; it is then copied with Source, otherwise the
    // background is filled first.
    const bool opaque = !shown->isNull() && shown == &m_viewCache->view && m_viewCache->opaque;
    if (opaque)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else
        painter.fillRect(area, kPhotoBackground);
    if (shown == &m_viewCache->view && !shown->isNull()) {
        // Made at the window's size: the paint only copies.
        const qreal ratio = devicePixelRatioF();
        // The source rectangle is in device pixels, since the view was made at that size.
        painter.drawImage(QRectF(area), *shown,
                          QRectF(area.left() * ratio, area.top() * ratio, area.width() * ratio, area.height() * ratio));
    } else if (!shown->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A tool's picture is scaled over the whole window.
        painter.drawImage(client, *shown);
    }
    const ToolOverlay overlay = tool ? tool->Overlay() : ToolOverlay();
    if (overlay.picture && !overlay.picture->isNull() && HasPhoto()) {
        // Scaled once for its size on the window, then only placed.
        const QSize canvas = m_document.Canvas().size();
        // The overlay is placed with the window's own width and height against the canvas size.
        const QRect placed = Place(overlay.rect, double(width()) / canvas.width(), double(height()) / canvas.height());
        ScaledStamp& scaled = m_viewCache->toolOverlay;
        // Scaled again only when the overlay picture or its placed size changes.
        if (!placed.isEmpty() && (scaled.key != overlay.picture->cacheKey() || scaled.size != placed.size())) {
            scaled.picture = overlay.picture->scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            scaled.key = overlay.picture->cacheKey();
            scaled.size = placed.size();
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!placed.isEmpty())
            painter.drawImage(placed.topLeft(), scaled.picture);
    }
    // A change outside the area given shows with the next paint.
    if (!m_paintRegion.isEmpty()) {
        // Parts the composition changed outside the region given are asked for again.
        const QRegion missed = changed - m_paintRegion;
        if (!missed.isEmpty())
            update(missed);
    }
}
