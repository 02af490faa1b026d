// The photo window's paint: the cached screen composition brought up to the
// scene, and only the changed part of the window painted.
#include "widgets/PhotoViewCache.h"
#include "document/Stamp.h"
#include "image/Bitmaps.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const ViewItem* FindItem(const std::vector<ViewItem>& items, const Stamp* stamp)
{
    const auto it = std::find_if(items.begin(), items.end(), [stamp](const ViewItem& i) { return i.stamp == stamp; });
    return it == items.end() ? nullptr : &*it;
}

// The stamps drawn alike in both scenes, in the order of `scene`.
std::vector<const Stamp*> Unchanged(const ViewScene& scene, const ViewScene& other)
{
    std::vector<const Stamp*> same;
    for (const ViewItem& item : scene.items) {
        const ViewItem* match = FindItem(other.items, item.stamp);
        if (match && *match == item)
            same.push_back(item.stamp);
    }
    return same;
}

bool IsOpaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb all = 0xFF000000;
        for (int x = 0; x < picture.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// The picture in premultiplied form: an opaque one as it is, its bytes being the
// same, any other converted.
QImage Premultiplied(const QImage& picture, bool* opaque)
{
    const QImage::Format format = picture.format();
    if (format == QImage::Format_RGB32
        || ((format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) && IsOpaque(picture))) {
        *opaque = true;
        return QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied);
    }
    QImage converted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    *opaque = IsOpaque(converted);
    return converted;
}


// Draws the stamps from `first` up to `last` (exclusive), then the frame when
// there is one, inside `area` of the target.
void DrawItems(QImage& target, const QRect& area, const std::vector<ViewItem>& items, std::size_t first,
               std::size_t last, const QImage& frame)
{
    QPainter painter(&target);
    painter.setClipRect(area);
    for (std::size_t i = first; i < last; ++i)
        if (items[i].rect.intersects(area))
            items[i].stamp->DrawShown(painter);
    if (!frame.isNull())
        painter.drawImage(area.topLeft(), frame, area);
}

} // namespace

void PhotoView::RecomposeView()
{
    // The pictures it was made from stay; only what was composed of them goes.
    m_viewCache->scene = ViewScene();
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
    return client & this->rect();
}

void PhotoView::InvalidateCanvasRect(const QRect& rect)
{
    const QRect client = CanvasToClient(rect);
    if (!client.isEmpty())
        update(client);
}

QRegion PhotoView::UpdateView()
{
    ViewCache& cache = *m_viewCache;
    const QImage* preview = m_mode == ToolKind::Distortion ? m_distortionTool.Base() : nullptr;
    const QImage& base = preview ? *preview : m_document.Canvas();
    const QImage& frame = m_document.Frame();
    if (base.isNull()) {
        cache = ViewCache();
        return {};
    }

    ViewScene now;
    now.size = base.size();
    now.baseKey = base.cacheKey();
    now.frameKey = frame.isNull() ? 0 : frame.cacheKey();
    const auto add = [&now](const Stamp* stamp) {
        now.items.push_back({stamp, stamp->ShownKey(), stamp->ShownRect()});
    };
    for (int i = 0; i < m_document.StampCount(); ++i)
        add(m_document.StampAt(i));
    if (const Stamp* incoming = m_stampTool.NewStamp())
        add(incoming);

    // The area to compose again: everything, or the old and new places of the
    // stamps that changed when the others keep their order.
    const ViewScene& was = cache.scene;
    const QRect canvas(QPoint(0, 0), now.size);
    // A base changed in one area only (a preview) is taken in that area alone.
    const ViewCache::BasePatch patch = std::exchange(cache.patch, {});
    const bool basePatched = was.baseKey != now.baseKey && patch.from == was.baseKey && patch.to == now.baseKey
        && cache.baseKey == was.baseKey && cache.base.size() == now.size && !base.hasAlphaChannel();
    bool whole = cache.view.isNull() || was.size != now.size || (was.baseKey != now.baseKey && !basePatched)
        || was.frameKey != now.frameKey;
    QRect dirty;
    std::vector<const Stamp*> changed;
    if (!whole) {
        whole = Unchanged(was, now) != Unchanged(now, was);
        const std::pair<const ViewScene*, const ViewScene*> sides[] = {{&was, &now}, {&now, &was}};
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
    if (basePatched)
        dirty |= patch.area;
    if (whole)
        dirty = canvas;
    dirty &= canvas;

    // The stamp being worked on: dragged, or else the one selected.
    const Stamp* active = m_stampTool.ActiveStamp();
    if (!active)
        cache.DropLayers();
    if (dirty.isEmpty()) {
        cache.scene = std::move(now);
        return {};
    }

    if (basePatched) {
        // An opaque base stays opaque.
        CopyCanvasArea(cache.base, base, patch.area & canvas);
        cache.baseKey = now.baseKey;
    } else if (cache.baseKey != now.baseKey || cache.base.size() != now.size) {
        cache.base = Premultiplied(base, &cache.opaque);
        // Only a base sharing the picture's pixels keeps it; a copy would make the
        // next change of the picture copy it whole.
        cache.baseSource = cache.base.constBits() == base.constBits() ? base : QImage();
        cache.baseKey = now.baseKey;
    }
    if (frame.isNull()) {
        cache.frame = QImage();
        cache.frameKey = 0;
    } else if (cache.frameKey != now.frameKey || cache.frame.size() != now.size) {
        if (frame.size() == now.size) {
            cache.frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } else {
            // Scaled as the saved composition scales it.
            cache.frame = QImage(now.size, QImage::Format_ARGB32_Premultiplied);
            cache.frame.fill(Qt::transparent);
            QPainter painter(&cache.frame);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(canvas, frame);
        }
        cache.frameKey = now.frameKey;
    }
    if (cache.view.size() != now.size)
        cache.view = QImage(now.size, QImage::Format_ARGB32_Premultiplied);

    const auto at = std::find_if(now.items.begin(), now.items.end(),
                                 [active](const ViewItem& item) { return item.stamp == active; });
    const int activeIndex = at == now.items.end() ? -1 : static_cast<int>(at - now.items.begin());
    if (!whole && activeIndex >= 0 && changed.size() == 1 && changed.front() == active
        && FindItem(was.items, active) != nullptr) {
        // Only the stamp worked on changed: its area again from the layers around it.
        if (!cache.LayersFit(now, activeIndex)) {
            if (cache.below.size() != now.size)
                cache.below = QImage(now.size, QImage::Format_ARGB32_Premultiplied);
            CopyCanvasArea(cache.below, cache.base, canvas);
            DrawItems(cache.below, canvas, now.items, 0, activeIndex, QImage());
            if (cache.above.size() != now.size)
                cache.above = QImage(now.size, QImage::Format_ARGB32_Premultiplied);
            cache.above.fill(Qt::transparent);
            DrawItems(cache.above, canvas, now.items, activeIndex + 1, now.items.size(), cache.frame);
            cache.layerScene = now;
            cache.layerIndex = activeIndex;
        }
        QPainter painter(&cache.view);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(dirty.topLeft(), cache.below, dirty);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRect(dirty);
        active->DrawShown(painter);
        painter.drawImage(dirty.topLeft(), cache.above, dirty);
    } else if (basePatched && changed.empty()) {
        // Only the base changed under the stamps and the frame: one layer over it.
        if (!cache.OverlayFits(now)) {
            cache.overlay = QImage(now.size, QImage::Format_ARGB32_Premultiplied);
            cache.overlay.fill(Qt::transparent);
            DrawItems(cache.overlay, canvas, now.items, 0, now.items.size(), cache.frame);
            cache.overlayScene = now;
        }
        CopyCanvasArea(cache.view, cache.base, dirty);
        QPainter painter(&cache.view);
        painter.drawImage(dirty.topLeft(), cache.overlay, dirty);
    } else {
        CopyCanvasArea(cache.view, cache.base, dirty);
        DrawItems(cache.view, dirty, now.items, 0, now.items.size(), cache.frame);
    }
    cache.scene = std::move(now);
    return CanvasToClient(dirty);
}

void PhotoView::paintEvent(QPaintEvent* event)
{
    m_paintRegion = event->region();
    Window::paintEvent(event);
    m_paintRegion = QRegion();
}

void PhotoView::OnPaint(QPainter& painter)
{
    const QRect client = rect();
    const QImage* shown = nullptr;
    QRegion changed;
    const PhotoTool* tool = CurrentTool();
    if (tool && tool->Shown()) {
        // No stamp is worked on while a tool shows a picture of its own: the layers around one go.
        m_viewCache->DropLayers();
        shown = tool->Shown();
    } else {
        changed = UpdateView();
        shown = &m_viewCache->view;
    }
    const QRect area = m_paintRegion.isEmpty() ? client : m_paintRegion.boundingRect() & client;
    const bool opaque = !shown->isNull() && shown == &m_viewCache->view && m_viewCache->opaque;
    if (opaque)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else
        painter.fillRect(area, kPhotoBackground);
    if (!shown->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(client, *shown);
    }
    // A change outside the area given shows with the next paint.
    if (!m_paintRegion.isEmpty()) {
        const QRegion missed = changed - m_paintRegion;
        if (!missed.isEmpty())
            update(missed);
    }
}
