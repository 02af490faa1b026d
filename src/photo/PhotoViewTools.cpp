// The photo window's side of the frame, distortion and kaleidoscope tools: the
// picks from the panels, the previews that follow the pointer on a timer, and
// the clicks that apply them.
#include "photo/PhotoView.h"

#include "widgets/DistortionPanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "effects/Lens.h"
#include "image/Bitmaps.h"

#include <QPainter>
#include <cstring>

namespace {

// Distortion previews follow the pointer every 100 ms, and kaleidoscope previews every 30 ms.
constexpr int kDistortionPreviewMs = 100;
constexpr int kKaleidoscopePreviewMs = 30;

// Pixels of a 32-bit picture as words; both pictures share one layout.
const std::uint32_t* Words(const QImage& image)
{
    return reinterpret_cast<const std::uint32_t*>(image.constBits());
}
// The non-const overload goes through QImage::bits, which detaches shared image data, so writes
// stay in this picture.
std::uint32_t* Words(QImage& image)
{
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

} // namespace

// One timer serves every tool, and m_timerKind names its owner. Starting any kind first stops
// whoever held the timer.
void PhotoView::StartToolTimer(ToolTimer kind, int milliseconds)
{
    StopToolTimer();
    m_timerKind = kind;
    m_toolTimer.start(milliseconds);
}

void PhotoView::StopToolTimer()
{
    // Invalidates even when no timer ran, so that a preview left on screen is repainted away.
    if (m_timerKind != ToolTimer::None) {
        m_toolTimer.stop();
        m_timerKind = ToolTimer::None;
    }
    Invalidate();
}

// Each tick goes to the tool that owns the timer; a tick with no owner does nothing.
void PhotoView::OnToolTimer()
{
    switch (m_timerKind) {
    case ToolTimer::DistortionPreview: PreviewDistortionAtPointer(); break;
    case ToolTimer::KaleidoscopePreview: KaleidoscopePreviewTick(); break;
    case ToolTimer::Animation: AnimationTick(); break;
    case ToolTimer::None: break;
    }
}

void PhotoView::SetFrame(const NamedPicture* picture, int operation)
{
    // A null pointer or an empty picture is treated as removing the frame.
    const bool given = picture && !picture->isNull();
    // Records name the frame they take away by its own path, so that undo brings
    // back the frame that was on show.
    const bool replacing = !m_frame.isNull();
    // With no frame shown and none given, no record is pushed and only the buttons and screen are
    // updated.
    if (replacing) {
        m_frame = QImage();
        if (!given) {
            m_pending.path = m_framePath;
            AddUndo(0, 0, operation);
            m_framePath.clear();
        }
    }
    if (given) {
        if (replacing) {
            // With a frame on show, a FRAME_SET request is recorded as FRAME_REPLACED naming the
            // old path, so UndoFrame selects that frame again instead of just removing the new
            // one.
            if (operation == FRAME_SET)
                operation = FRAME_REPLACED;
            m_pending.path = m_framePath;
        } else {
            m_pending.path = picture->m_name;
        }
        AddUndo(0, 0, operation);
        // Set again after the record, so the pending path names the frame now on show.
        m_pending.path = picture->m_name;
        m_framePath = picture->m_name;
        m_frame = picture->copy();
        m_modified = true;
        EnableButton(m_resetButton, true);
        // Follows HasUndo rather than being forced on, because AddUndo can push nothing.
        EnableButton(m_undoButton, HasUndo());
    }
    if (m_mode == MODE_FRAME)
        EnableButton(m_eraseButton, HasFrame());
    Invalidate();
}

void PhotoView::PickDistortion(int index, int strength)
{
    if (m_mode != MODE_DISTORTION)
        return;
    m_distortionIndex = index;
    // From a tenth to 0.45 of the canvas height: the share in single precision,
    // its product with the height not rounded again before the truncation
    // (strength 100 on a 480-high canvas gives 215, not 216).
    const float share = static_cast<float>(strength) * 0.35f / 100.0f + 0.1f;
    // Strength 0 gives 0.1 of the height, 48 on a 480-high canvas.
    m_brushRadius = static_cast<int>(static_cast<double>(m_image.height()) * share);
    // The new pick shows at once where the pointer already rests on the photo.
    m_lastCursor = PixelPoint(-1, -1);
    PreviewDistortionAtPointer();
}

void PhotoView::DistortAt(PixelPoint point, bool preview)
{
    if (m_image.isNull())
        return;
    // A preview draws into m_distortionImage, and a click draws into m_distortionBase.
    QImage& target = preview ? m_distortionImage : m_distortionBase;
    if (target.isNull())
        return;
    const PixelPoint p = ClientToImage(point);
    // The effects work on two pictures of one 32-bit layout.
    const QImage source = m_image.convertToFormat(QImage::Format_ARGB32);
    QImage work = target.convertToFormat(QImage::Format_ARGB32);
    // Pictures of different sizes leave the target untouched.
    if (work.size() != source.size())
        return;
    const int w = source.width();
    const int h = source.height();
    const int stride = static_cast<int>(source.bytesPerLine());
    const int radius = m_brushRadius;
    bool changed = false;
    // Without a panel the items are those of the full distortion folder.
    const DistortionKind kind =
        m_distortionList ? m_distortionList->ItemKind(m_distortionIndex) : DistortionPanel::KindInFullFolder(m_distortionIndex);
    // The work picture starts as a copy of the canvas, so pixels that the lens leaves alone keep
    // the photo.
    if (kind != DistortionKind::Mesh) {
        std::memcpy(work.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        const std::uint32_t* from = Words(source);
        std::uint32_t* to = Words(work);
        switch (kind) {
        case DistortionKind::Pinch: LensPinch(from, to, w, h, p.x, p.y, radius, kPinchFactor, stride); break;
        case DistortionKind::Magnify: LensMagnify(from, to, w, h, p.x, p.y, radius, kMagnifyFactor, stride); break;
        case DistortionKind::Bulge: LensBulge(from, to, w, h, p.x, p.y, radius, kBulgeFactor, stride); break;
        case DistortionKind::Twirl: LensTwirl(from, to, w, h, p.x, p.y, radius, kTwirlFactor, stride); break;
        case DistortionKind::Mesh: break;
        }
        changed = true;
    } else if (m_distortionList) {
        const QString filter = m_distortionList->ItemFilterPath(m_distortionIndex);
        if (!filter.isEmpty()) {
            std::memcpy(work.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
            m_funnyFace.SelectFilter(filter, this);
            m_funnyFace.Apply(Words(source), Words(work), w, h, p.x, p.y, radius);
            changed = true;
        }
    }
    if (changed)
        target = work.convertToFormat(target.format());

    if (preview && m_distortionList) {
        const QString maskPath = m_distortionList->ItemMaskPath(m_distortionIndex);
        const QImage mask = maskPath.isEmpty() ? QImage() : LoadImageFile(maskPath);
        if (!mask.isNull()) {
            // The outline fits a square of twice the radius, keeping its proportions.
            const int side = 2 * radius;
            // A 200 by 100 mask with radius 50 fits 100 by 50. It is placed from the square's
            // top-left corner, so a wide outline fills only the upper part of the square.
            const QSize fit = mask.height() < mask.width() ? QSize(side, mask.height() * side / mask.width())
                                                          : QSize(mask.width() * side / mask.height(), side);
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(p.x - radius, p.y - radius), fit), mask);
        }
    } else if (!preview) {
        // After a click, the preview picture restarts from the distorted base.
        m_distortionImage = CloneRgb24(m_distortionBase);
    }
}

void PhotoView::EndDistortionPreview()
{
    // Does nothing unless some tool timer is running.
    if (m_timerKind == ToolTimer::None)
        return;
    m_toolTimer.stop();
    m_timerKind = ToolTimer::None;
    if (m_image.isNull())
        return;
    if (m_distortionImage.isNull())
        m_distortionImage = CloneRgb24(m_image);
    else
        CopyPixels(m_distortionImage, m_image);
    // The base then matches the preview, which matches the canvas.
    m_distortionBase = CloneRgb24(m_distortionImage);
    Invalidate();
}

void PhotoView::PreviewDistortionAtPointer()
{
    // Skips the tick when the pointer position is unknown or has not moved since the last one.
    if (!m_pointer || *m_pointer == m_lastCursor)
        return;
    const PixelPoint cursor = *m_pointer;
    if (GetClientRect().PtInRect(cursor)) {
        // The preview is reset to the canvas first, so only one preview shows at a time.
        if (!m_distortionImage.isNull() && !m_image.isNull())
            CopyPixels(m_distortionImage, m_image);
        DistortAt(cursor, true);
    }
    // Stored even when the pointer is outside the window, so it is not checked again until it
    // moves.
    m_lastCursor = cursor;
    Invalidate();
}

QString PhotoView::KaleidoscopeMergePath(int index) const
{
    // Without a panel the path is empty, and callers then skip rendering.
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMergePath(index) : QString();
}

QString PhotoView::KaleidoscopeMaskPath(int index) const
{
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMaskPath(index) : QString();
}

void PhotoView::PickKaleidoscope(int index, int value)
{
    if (m_mode != MODE_KALEIDOSCOPE)
        return;
    const int previous = m_kaleidoscopeIndex;
    m_kaleidoscopeIndex = index;
    m_kaleidoscopeValue = value;
    // The pictures are rebuilt from the composed view only once a base exists.
    if (!m_kaleidoscopeBase.isNull()) {
        m_kaleidoscopeBase = ComposeView();
        m_kaleidoscopeImage = m_kaleidoscopeBase.copy();
    }
    // A record is pushed only when a different earlier pick had a rendered pattern; picking the
    // same item again records nothing.
    if (m_kaleidoscopeActive && m_kaleidoscopePattern.IsRendered() && previous >= 0 && previous != index) {
        // Another pattern in place of the rendered one: the record names the one replaced.
        m_pending.scale = m_kaleidoscopePattern.GetSize();
        m_pending.path = KaleidoscopeMergePath(previous);
        AddUndo(m_kaleidoscopePattern.GetCentre().x, m_kaleidoscopePattern.GetCentre().y, KALEIDOSCOPE_CHANGED);
    }
    // The rendered pattern is redrawn with the new type and size over the freshly composed
    // picture; an empty merge path leaves that picture without a pattern.
    if (m_kaleidoscopePattern.IsRendered() && !m_image.isNull()) {
        m_pending.path = KaleidoscopeMergePath(m_kaleidoscopeIndex);
        if (!m_pending.path.isEmpty()) {
            m_kaleidoscopePattern.SetType(m_kaleidoscopeIndex);
            m_kaleidoscopePattern.SetSize(m_kaleidoscopeValue);
            m_kaleidoscopePattern.Rerender(m_kaleidoscopeImage, m_kaleidoscopeImage);
        }
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
        EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
    }
    Invalidate();
}

// The first call of a change stores the current size, and later calls leave it alone. For example,
// dragging from 40 through 45 and 50 to 55 pushes one record with scale 40; ending on the starting
// size pushes none.
void PhotoView::TrackKaleidoscopeChange(int newSize, bool final)
{
    // The size from before the change is kept apart, as other edits reuse the pending fields.
    if (!m_kaleidoscopeSizeBefore)
        m_kaleidoscopeSizeBefore = m_kaleidoscopePattern.GetSize();
    if (!final)
        return;
    // Called before the new size is applied: a single step of a zoom button is a
    // whole change too.
    const int before = *m_kaleidoscopeSizeBefore;
    m_kaleidoscopeSizeBefore.reset();
    if (m_kaleidoscopeIndex >= 0 && m_kaleidoscopeActive && before != newSize) {
        m_pending.scale = before;
        m_pending.path = KaleidoscopeMergePath(m_kaleidoscopeIndex);
        AddUndo(m_kaleidoscopePattern.GetCentre().x, m_kaleidoscopePattern.GetCentre().y, KALEIDOSCOPE_CHANGED);
    }
}

void PhotoView::KaleidoscopePreviewTick()
{
    if (!m_pointer || *m_pointer == m_lastCursor)
        return;
    const PixelPoint cursor = *m_pointer;
    // Draws only while no pattern is rendered and both pictures exist.
    if (GetClientRect().PtInRect(cursor) && !m_image.isNull() && !m_kaleidoscopeImage.isNull() && !m_kaleidoscopePattern.IsRendered()) {
        const PixelPoint p = ClientToImage(cursor);
        const QString maskPath = KaleidoscopeMaskPath(m_kaleidoscopeIndex);
        // The mask is loaded from its file on each tick in which the pointer has moved.
        const QImage mask = maskPath.isEmpty() ? QImage() : LoadImageFile(maskPath);
        const PixelSize tile = KaleidoscopePattern::TileSize(m_kaleidoscopeImage.width(), m_kaleidoscopeImage.height(), mask.width(),
                                            mask.height(), m_kaleidoscopeValue);
        // Restarts from the base each tick, so only the newest outline shows.
        m_kaleidoscopeImage = m_kaleidoscopeBase.convertToFormat(m_kaleidoscopeImage.format());
        if (!mask.isNull() && tile.cx > 0 && tile.cy > 0) {
            QPainter painter(&m_kaleidoscopeImage);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Centres the tile on the pointer: a 100 by 80 tile at 200, 150 covers 150, 110 to
            // 250, 190.
            painter.drawImage(QRect(p.x - tile.cx / 2, p.y - tile.cy / 2, tile.cx, tile.cy), mask);
        }
    }
    m_lastCursor = cursor;
    Invalidate();
}

void PhotoView::ApplyKaleidoscope(PixelPoint point)
{
    // Only one pattern can be rendered at a time, so a second click does nothing.
    if (m_kaleidoscopePattern.IsRendered() || m_image.isNull())
        return;
    if (!m_kaleidoscopeImage.isNull())
        m_kaleidoscopeImage = m_kaleidoscopeBase.convertToFormat(QImage::Format_ARGB32);
    const PixelPoint p = ClientToImage(point);
    m_pending.path = KaleidoscopeMergePath(m_kaleidoscopeIndex);
    m_pending.scale = m_kaleidoscopeValue;
    // An empty merge path leaves the picture unchanged and pushes no record, but the base is still
    // reset from the image.
    if (!m_pending.path.isEmpty()) {
        m_kaleidoscopePattern.SetType(m_kaleidoscopeIndex);
        m_kaleidoscopePattern.Render(m_kaleidoscopeImage, m_kaleidoscopeImage, p.x, p.y, m_kaleidoscopeValue);
        AddUndo(p.x, p.y, KALEIDOSCOPE_RENDERED);
    }
    m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
}

// Rebuilds the pattern over a freshly composed view, so it follows edits beneath it. Returns true
// only when a pattern is rendered.
bool PhotoView::RefreshKaleidoscope()
{
    if (m_image.isNull())
        return false;
    if (!m_kaleidoscopeBase.isNull()) {
        m_kaleidoscopeBase = ComposeView();
        m_kaleidoscopeImage = m_kaleidoscopeBase.copy();
    }
    if (!m_kaleidoscopePattern.IsRendered())
        return false;
    if (!KaleidoscopeMergePath(m_kaleidoscopeIndex).isEmpty()) {
        m_kaleidoscopePattern.SetType(m_kaleidoscopeIndex);
        m_kaleidoscopePattern.SetSize(m_kaleidoscopeValue);
        m_kaleidoscopePattern.Rerender(m_kaleidoscopeImage, m_kaleidoscopeImage);
    }
    m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
    EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
    return true;
}

void PhotoView::ResetKaleidoscope()
{
    // Clears the pattern without pushing a record, so it cannot be undone.
    StopToolTimer();
    m_kaleidoscopeImage = ComposeView();
    m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
    m_kaleidoscopePattern.SetRendered(false);
}

void PhotoView::EraseKaleidoscope()
{
    // Nothing rendered, nothing to erase: a record would bring back a pattern never made.
    if (!m_kaleidoscopePattern.IsRendered())
        return;
    const PixelPoint centre = m_kaleidoscopePattern.GetCentre();
    m_pending.path = KaleidoscopeMergePath(m_kaleidoscopePattern.GetType());
    m_pending.scale = m_kaleidoscopePattern.GetSize();
    // The record holds the centre, the merge path of the rendered type and the size, which
    // UndoKaleidoscope needs to render the pattern again.
    AddUndo(centre.x, centre.y, KALEIDOSCOPE_ERASED);
    SetToolMode(MODE_KALEIDOSCOPE);
    m_kaleidoscopePattern.SetRendered(false);
    EnableButton(m_eraseButton, false);
}

void PhotoView::OnToolMouseMove(PixelPoint point)
{
    if (m_mode == MODE_DISTORTION) {
        // Previews start on pointer moves: a distortion preview starts when no timer runs and a
        // distortion is picked.
        if (m_timerKind == ToolTimer::None && m_distortionIndex != -1) {
            EndDistortionPreview();
            if (m_mode == MODE_DISTORTION && m_distortionIndex != -1)
                StartToolTimer(ToolTimer::DistortionPreview, kDistortionPreviewMs);
        }
    } else if (m_mode == MODE_KALEIDOSCOPE) {
        // A rendered kaleidoscope stops its preview, since nothing more can be placed.
        if (m_kaleidoscopePattern.IsRendered()) {
            if (m_timerKind != ToolTimer::None)
                StopToolTimer();
        } else if (m_timerKind == ToolTimer::None && m_kaleidoscopeIndex != -1) {
            StartToolTimer(ToolTimer::KaleidoscopePreview, kKaleidoscopePreviewMs);
        }
    }
    // The position is not used; previews read m_pointer when the timer fires.
    Q_UNUSED(point);
}

void PhotoView::OnToolButtonDown(PixelPoint point)
{
    if (m_mode == MODE_DISTORTION) {
        if (m_distortionIndex == -1 || m_image.isNull())
            return;
        // The snapshot for undo is taken before the canvas changes.
        AddUndo(point.x, point.y, DISTORTION_APPLIED);
        if (m_distortionBase.isNull())
            m_distortionBase = CloneRgb24(m_image);
        else
            CopyPixels(m_distortionBase, m_image);
        // DistortAt writes the base and then resets the preview picture from it, so the canvas
        // copies the distorted result next.
        DistortAt(point, false);
        CopyPixels(m_image, m_distortionImage);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
    } else if (m_mode == MODE_KALEIDOSCOPE) {
        if (m_kaleidoscopeIndex == -1)
            return;
        ApplyKaleidoscope(point);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
        // Erase is enabled only if a pattern was rendered; nothing renders when the merge path is
        // empty.
        EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
    }
}
