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
    const QString shownPath = m_document.FramePath();
    const bool replacing = HasFrame();
    const auto record = [this, operation](int recorded, const QString& path) {
        if (operation == FRAME_SILENT)
            return;
        UndoRecord frame;
        frame.m_type = UNDO_FRAME;
        frame.m_operation = recorded;
        frame.m_path = path;
        m_document.Record(std::move(frame));
    };
    if (given) {
        record(replacing && operation == FRAME_SET ? FRAME_REPLACED : operation, replacing ? shownPath : picture->m_name);
        m_document.SetFrame(picture->copy(), picture->m_name);
        m_document.SetModified(true);
        EnableButton(m_resetButton, true);
    } else if (replacing) {
        record(operation, shownPath);
        m_document.RemoveFrame();
        // Taking the frame away changes the photo as much as putting one on.
        if (operation != FRAME_SILENT)
            m_document.SetModified(true);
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
    m_brushRadius = DistortionTool::BrushRadius(strength, m_document.Canvas().height());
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
    const QImage& canvas = m_document.Canvas();
    if (m_canvasArgbKey != canvas.cacheKey()) {
        m_canvasArgb = canvas.convertToFormat(QImage::Format_ARGB32);
        m_canvasArgbKey = canvas.cacheKey();
    }
    return m_canvasArgb;
}

void PhotoView::ApplyDistortion(PixelPoint point)
{
    if (!HasPhoto() || m_distortionBase.isNull())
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
    if (!HasPhoto() || m_distortionImage.isNull())
        return;
    const QImage& source = CanvasArgb();
    const QSize canvas = m_document.Canvas().size();
    const qint64 shownBefore = m_distortionImage.cacheKey();
    // Outside the last preview's reach the working copy and the picture on show
    // hold the canvas; only that reach goes back to it, unless either was changed
    // behind the preview's back.
    bool whole = false;
    if (m_previewWork.size() != canvas || m_previewSourceKey != source.cacheKey() || shownBefore != m_previewShownKey) {
        m_previewWork = source.copy();
        m_previewSourceKey = source.cacheKey();
        CopyOpaquePixels(m_distortionImage, m_document.Canvas());
        whole = true;
    } else if (!m_previewReach.isEmpty()) {
        CopyCanvasArea(m_previewWork, source, m_previewReach);
        CopyCanvasArea(m_distortionImage, m_document.Canvas(), m_previewReach);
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
    if (!HasPhoto())
        return;
    if (m_distortionImage.isNull())
        m_distortionImage = CloneRgb24(m_document.Canvas());
    else
        CopyOpaquePixels(m_distortionImage, m_document.Canvas());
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

QString PhotoView::KaleidoscopeMaskPath(int index) const
{
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMaskPath(index) : QString();
}

void PhotoView::RecordKaleidoscope(int operation, int size)
{
    UndoRecord record;
    record.m_type = UNDO_KALEIDOSCOPE;
    record.m_operation = operation;
    record.m_path = KaleidoscopePattern::ShapePath(m_document.Pattern().GetType());
    record.m_position = m_document.Pattern().GetCentre();
    record.m_value = size;
    m_document.Record(std::move(record));
}

void PhotoView::PickKaleidoscope(int index, int value)
{
    if (m_mode != ToolKind::Kaleidoscope)
        return;
    const KaleidoscopePattern& pattern = m_document.Pattern();
    const int previous = m_document.KaleidoscopeShape();
    if (m_kaleidoscopeActive && pattern.IsRendered() && previous >= 0 && previous != index) {
        // Another pattern in place of the rendered one: the record names the one replaced.
        RecordKaleidoscope(KALEIDOSCOPE_CHANGED, pattern.GetSize());
    }
    m_document.SetKaleidoscopeShape(index);
    m_document.SetKaleidoscopeSize(value);
    m_document.RefreshKaleidoscope();
    m_kaleidoscopeImage = m_document.KaleidoscopePicture();
    if (pattern.IsRendered())
        EnableButton(m_eraseButton, true);
    Invalidate();
}

void PhotoView::TrackKaleidoscopeChange(int newSize, bool final)
{
    // The size from before the change is kept apart, as other edits reuse the pending fields.
    if (!m_kaleidoscopeSizeBefore)
        m_kaleidoscopeSizeBefore = m_document.Pattern().GetSize();
    if (!final)
        return;
    // Called before the new size is applied: a single step of a zoom button is a
    // whole change too.
    const int before = *m_kaleidoscopeSizeBefore;
    m_kaleidoscopeSizeBefore.reset();
    // Only a rendered pattern changes with the size.
    if (m_document.Pattern().IsRendered() && m_kaleidoscopeActive && before != newSize)
        RecordKaleidoscope(KALEIDOSCOPE_CHANGED, before);
}

void PhotoView::KaleidoscopePreviewTick()
{
    if (!m_pointer || *m_pointer == m_lastCursor)
        return;
    const PixelPoint cursor = *m_pointer;
    m_lastCursor = cursor;
    const QImage& picture = m_document.KaleidoscopePicture();
    if (!GetClientRect().PtInRect(cursor) || !HasPhoto() || m_kaleidoscopeImage.isNull()
        || m_document.Pattern().IsRendered()) {
        Invalidate();
        return;
    }
    const QPoint centre = ClientToImage(cursor).ToQt();
    const int shape = m_document.KaleidoscopeShape();
    const int size = m_document.KaleidoscopeSize();
    const QString maskPath = KaleidoscopeMaskPath(shape);
    const QRect canvas(QPoint(0, 0), m_kaleidoscopeImage.size());
    // Only the last outline's place goes back to the picture beneath, unless the
    // picture changed behind the preview's back.
    QRect changed;
    if (m_kaleidoscopeImage.cacheKey() != m_kaleidoscopePreviewKey || picture.size() != canvas.size()) {
        m_kaleidoscopeImage = picture.convertToFormat(m_kaleidoscopeImage.format());
        changed = canvas;
    } else {
        CopyCanvasArea(m_kaleidoscopeImage, picture, m_kaleidoscopePreviewRect);
        changed = m_kaleidoscopePreviewRect;
    }
    m_kaleidoscopePreviewRect = m_kaleidoscopeTool.OutlineRect(maskPath, centre, canvas.size(), size) & canvas;
    m_kaleidoscopeTool.DrawOutline(maskPath, m_kaleidoscopeImage, centre, size);
    m_kaleidoscopePreviewKey = m_kaleidoscopeImage.cacheKey();
    InvalidateCanvasRect(changed | m_kaleidoscopePreviewRect);
}

void PhotoView::ApplyKaleidoscope(PixelPoint point)
{
    const KaleidoscopePattern& pattern = m_document.Pattern();
    if (!m_document.RenderKaleidoscope(ClientToImage(point)))
        return;
    RecordKaleidoscope(KALEIDOSCOPE_RENDERED, pattern.GetSize());
}

void PhotoView::EraseKaleidoscope()
{
    if (!m_document.Pattern().IsRendered())
        return;
    m_document.EraseKaleidoscope();
    SetToolMode(ToolKind::Kaleidoscope);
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
        if (m_document.Pattern().IsRendered()) {
            if (m_timerKind != ToolTimer::None)
                StopToolTimer();
        } else if (m_timerKind == ToolTimer::None && m_document.KaleidoscopeShape() != -1) {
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
        if (m_distortionIndex == -1 || !HasPhoto())
            return;
        // The snapshot for undo is taken before the canvas changes.
        UndoRecord record;
        record.m_type = UNDO_DISTORTION;
        record.m_operation = DISTORTION_APPLIED;
        record.m_path = m_currentItemPath;
        record.m_position = point;
        record.m_value = m_brushRadius;
        m_document.RecordDistortion(std::move(record));
        if (m_distortionBase.isNull())
            m_distortionBase = CloneRgb24(m_document.Canvas());
        else
            CopyOpaquePixels(m_distortionBase, m_document.Canvas());
        ApplyDistortion(point);
        m_document.ReplaceCanvas(m_distortionImage);
        Invalidate();
        EnableButton(m_resetButton, true);
    } else if (m_mode == ToolKind::Kaleidoscope) {
        if (m_document.KaleidoscopeShape() == -1)
            return;
        ApplyKaleidoscope(point);
        Invalidate();
        m_document.SetModified(true);
        EnableButton(m_resetButton, true);
        EnableButton(m_eraseButton, m_document.Pattern().IsRendered());
    }
}
