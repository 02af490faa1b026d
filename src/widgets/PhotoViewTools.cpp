// The photo window's side of the frame, distortion and kaleidoscope tools: the
// picks from the panels, the previews that follow the pointer on a timer, and
// the clicks that apply them.
#include "widgets/PhotoView.h"

#include "widgets/DistortionPanel.h"
#include "widgets/PhotoViewCache.h"
#include "widgets/KaleidoscopePanel.h"
#include "image/Bitmaps.h"
#include "lang/LanguageSupport.h"
#include "widgets/Dialogs.h"


namespace {

constexpr int kDistortionPreviewMs = 100;
constexpr int kKaleidoscopePreviewMs = 30;

} // namespace

void PhotoView::StartToolTimer(ToolTimer kind, int milliseconds)
{
    StopToolTimer();
    m_timerKind = kind;
    // A preview runs once after the pointer moved and waits for the next move;
    // only the animation ticks on its own.
    m_toolTimer.setSingleShot(kind != ToolTimer::Animation);
    m_toolTimer.start(milliseconds);
}

void PhotoView::StopToolTimer()
{
    if (m_timerKind != ToolTimer::None) {
        m_toolTimer.stop();
        m_timerKind = ToolTimer::None;
    }
    Invalidate();
}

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
    const bool given = picture && !picture->isNull();
    // Records name the frame they take away by its own path, so that undo brings
    // back the frame that was on show.
    const bool replacing = !m_frame.isNull();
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
            if (operation == FRAME_SET)
                operation = FRAME_REPLACED;
            m_pending.path = m_framePath;
        } else {
            m_pending.path = picture->m_name;
        }
        AddUndo(0, 0, operation);
        m_pending.path = picture->m_name;
        m_framePath = picture->m_name;
        m_frame = picture->copy();
        m_modified = true;
        EnableButton(m_resetButton, true);
        EnableButton(m_undoButton, HasUndo());
    }
    if (m_mode == ToolKind::Frame)
        EnableButton(m_eraseButton, HasFrame());
    Invalidate();
}

void PhotoView::PickDistortion(int index, int strength)
{
    if (m_mode != ToolKind::Distortion)
        return;
    m_distortionIndex = index;
    m_brushRadius = DistortionTool::BrushRadius(strength, m_image.height());
    // The new pick shows at once where the pointer already rests on the photo.
    m_lastCursor = PixelPoint(-1, -1);
    PreviewDistortionAtPointer();
}

DistortionItem PhotoView::PickedDistortion(bool withOutline) const
{
    DistortionItem item;
    // Without a panel the items are those of the full distortion folder.
    if (!m_distortionList) {
        item.kind = DistortionPanel::KindInFullFolder(m_distortionIndex);
        return item;
    }
    item.kind = m_distortionList->ItemKind(m_distortionIndex);
    if (item.kind == DistortionKind::Mesh)
        item.filterPath = m_distortionList->ItemFilterPath(m_distortionIndex);
    if (withOutline)
        item.maskPath = m_distortionList->ItemMaskPath(m_distortionIndex);
    return item;
}

void PhotoView::TellFilterLoad(FilterLoad load)
{
    if (load == FilterLoad::LengthMismatch)
        Dialogs().MessageBox(this, GetLangText(QStringLiteral("The data lenght does not match the expected value.")),
                             GetLangText(QStringLiteral("Zelkor Pictavo")), MB_OK);
}

const QImage& PhotoView::CanvasArgb()
{
    // The effects work on two pictures of one 32-bit layout; the canvas changes
    // only with a click or an undo, not with every preview.
    if (m_canvasArgbKey != m_image.cacheKey()) {
        m_canvasArgb = m_image.convertToFormat(QImage::Format_ARGB32);
        m_canvasArgbKey = m_image.cacheKey();
    }
    return m_canvasArgb;
}

void PhotoView::ApplyDistortion(PixelPoint point)
{
    if (m_image.isNull() || m_distortionBase.isNull())
        return;
    const QImage& source = CanvasArgb();
    QImage work = source.copy();
    FilterLoad load = FilterLoad::Loaded;
    if (m_distortion.Distort(PickedDistortion(false), source, work, ClientToImage(point).ToQt(), m_brushRadius, &load))
        m_distortionBase = work.convertToFormat(m_distortionBase.format());
    TellFilterLoad(load);
    m_distortionImage = CloneRgb24(m_distortionBase);
}

void PhotoView::PreviewDistortion(PixelPoint point)
{
    if (m_image.isNull() || m_distortionImage.isNull())
        return;
    const QImage& source = CanvasArgb();
    const QSize canvas = m_image.size();
    const qint64 shownBefore = m_distortionImage.cacheKey();
    // Outside the last preview's reach the working copy and the picture on show
    // hold the canvas; only that reach goes back to it, unless either was changed
    // behind the preview's back.
    bool whole = false;
    if (m_previewWork.size() != canvas || m_previewSourceKey != source.cacheKey() || shownBefore != m_previewShownKey) {
        m_previewWork = source.copy();
        m_previewSourceKey = source.cacheKey();
        CopyPixels(m_distortionImage, m_image);
        whole = true;
    } else if (!m_previewReach.isEmpty()) {
        CopyCanvasArea(m_previewWork, source, m_previewReach);
        CopyCanvasArea(m_distortionImage, m_image, m_previewReach);
    }
    const QPoint centre = ClientToImage(point).ToQt();
    const QRect reach = DistortionTool::Reach(centre, m_brushRadius, canvas);
    const DistortionItem item = PickedDistortion(true);
    FilterLoad load = FilterLoad::Loaded;
    if (m_distortion.Distort(item, source, m_previewWork, centre, m_brushRadius, &load))
        CopyCanvasArea(m_distortionImage, m_previewWork, reach);
    m_distortion.DrawOutline(item, m_distortionImage, centre, m_brushRadius);
    const QRect changed = whole ? QRect(QPoint(0, 0), canvas) : (m_previewReach | reach);
    m_previewReach = reach;
    m_previewShownKey = m_distortionImage.cacheKey();
    // The screen composition takes the change in that area alone.
    if (!whole)
        m_viewCache->NoteBaseChange(shownBefore, m_previewShownKey, changed);
    InvalidateCanvasRect(changed);
    TellFilterLoad(load);
}

void PhotoView::EndDistortionPreview()
{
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
    m_distortionBase = CloneRgb24(m_distortionImage);
    Invalidate();
}

void PhotoView::PreviewDistortionAtPointer()
{
    if (!m_pointer || *m_pointer == m_lastCursor)
        return;
    const PixelPoint cursor = *m_pointer;
    if (GetClientRect().PtInRect(cursor))
        PreviewDistortion(cursor);
    m_lastCursor = cursor;
}

QString PhotoView::KaleidoscopeMergePath(int index) const
{
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMergePath(index) : QString();
}

QString PhotoView::KaleidoscopeMaskPath(int index) const
{
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMaskPath(index) : QString();
}

void PhotoView::PickKaleidoscope(int index, int value)
{
    if (m_mode != ToolKind::Kaleidoscope)
        return;
    const int previous = m_kaleidoscopeIndex;
    m_kaleidoscopeIndex = index;
    m_kaleidoscopeValue = value;
    if (!m_kaleidoscopeBase.isNull()) {
        m_kaleidoscopeBase = ComposeView();
        m_kaleidoscopeImage = m_kaleidoscopeBase.copy();
    }
    if (m_kaleidoscopeActive && m_kaleidoscopePattern.IsRendered() && previous >= 0 && previous != index) {
        // Another pattern in place of the rendered one: the record names the one replaced.
        m_pending.scale = m_kaleidoscopePattern.GetSize();
        m_pending.path = KaleidoscopeMergePath(previous);
        AddUndo(m_kaleidoscopePattern.GetCentre().x, m_kaleidoscopePattern.GetCentre().y, KALEIDOSCOPE_CHANGED);
    }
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
    m_lastCursor = cursor;
    if (!GetClientRect().PtInRect(cursor) || m_image.isNull() || m_kaleidoscopeImage.isNull()
        || m_kaleidoscopePattern.IsRendered()) {
        Invalidate();
        return;
    }
    const QPoint centre = ClientToImage(cursor).ToQt();
    const QString maskPath = KaleidoscopeMaskPath(m_kaleidoscopeIndex);
    const QRect canvas(QPoint(0, 0), m_kaleidoscopeImage.size());
    // Only the last outline's place goes back to the picture beneath, unless the
    // picture changed behind the preview's back.
    QRect changed;
    if (m_kaleidoscopeImage.cacheKey() != m_kaleidoscopePreviewKey || m_kaleidoscopeBase.size() != canvas.size()) {
        m_kaleidoscopeImage = m_kaleidoscopeBase.convertToFormat(m_kaleidoscopeImage.format());
        changed = canvas;
    } else {
        CopyCanvasArea(m_kaleidoscopeImage, m_kaleidoscopeBase, m_kaleidoscopePreviewRect);
        changed = m_kaleidoscopePreviewRect;
    }
    m_kaleidoscopePreviewRect = m_kaleidoscopeTool.OutlineRect(maskPath, centre, canvas.size(), m_kaleidoscopeValue) & canvas;
    m_kaleidoscopeTool.DrawOutline(maskPath, m_kaleidoscopeImage, centre, m_kaleidoscopeValue);
    m_kaleidoscopePreviewKey = m_kaleidoscopeImage.cacheKey();
    InvalidateCanvasRect(changed | m_kaleidoscopePreviewRect);
}

void PhotoView::ApplyKaleidoscope(PixelPoint point)
{
    if (m_kaleidoscopePattern.IsRendered() || m_image.isNull())
        return;
    if (!m_kaleidoscopeImage.isNull())
        m_kaleidoscopeImage = m_kaleidoscopeBase.convertToFormat(QImage::Format_ARGB32);
    const PixelPoint p = ClientToImage(point);
    m_pending.path = KaleidoscopeMergePath(m_kaleidoscopeIndex);
    m_pending.scale = m_kaleidoscopeValue;
    if (!m_pending.path.isEmpty()) {
        m_kaleidoscopePattern.SetType(m_kaleidoscopeIndex);
        m_kaleidoscopePattern.Render(m_kaleidoscopeImage, m_kaleidoscopeImage, p.x, p.y, m_kaleidoscopeValue);
        AddUndo(p.x, p.y, KALEIDOSCOPE_RENDERED);
    }
    m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
}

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
    AddUndo(centre.x, centre.y, KALEIDOSCOPE_ERASED);
    SetToolMode(ToolKind::Kaleidoscope);
    m_kaleidoscopePattern.SetRendered(false);
    EnableButton(m_eraseButton, false);
}

void PhotoView::OnToolMouseMove(PixelPoint point)
{
    if (m_mode == ToolKind::Distortion) {
        if (m_timerKind == ToolTimer::None && m_distortionIndex != -1) {
            EndDistortionPreview();
            if (m_mode == ToolKind::Distortion && m_distortionIndex != -1)
                StartToolTimer(ToolTimer::DistortionPreview, kDistortionPreviewMs);
        } else if (m_timerKind == ToolTimer::DistortionPreview && !m_toolTimer.isActive()) {
            m_toolTimer.start();
        }
    } else if (m_mode == ToolKind::Kaleidoscope) {
        if (m_kaleidoscopePattern.IsRendered()) {
            if (m_timerKind != ToolTimer::None)
                StopToolTimer();
        } else if (m_timerKind == ToolTimer::None && m_kaleidoscopeIndex != -1) {
            StartToolTimer(ToolTimer::KaleidoscopePreview, kKaleidoscopePreviewMs);
        } else if (m_timerKind == ToolTimer::KaleidoscopePreview && !m_toolTimer.isActive()) {
            m_toolTimer.start();
        }
    }
    Q_UNUSED(point);
}

void PhotoView::OnToolButtonDown(PixelPoint point)
{
    if (m_mode == ToolKind::Distortion) {
        if (m_distortionIndex == -1 || m_image.isNull())
            return;
        // The snapshot for undo is taken before the canvas changes.
        AddUndo(point.x, point.y, DISTORTION_APPLIED);
        if (m_distortionBase.isNull())
            m_distortionBase = CloneRgb24(m_image);
        else
            CopyPixels(m_distortionBase, m_image);
        ApplyDistortion(point);
        CopyPixels(m_image, m_distortionImage);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
    } else if (m_mode == ToolKind::Kaleidoscope) {
        if (m_kaleidoscopeIndex == -1)
            return;
        ApplyKaleidoscope(point);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
        EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
    }
}
