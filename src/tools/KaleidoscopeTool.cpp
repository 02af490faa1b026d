/*
 * Drives the kaleidoscope through the document: Pick sets the shape and size, a press renders the
 * pattern at the pointer, and Erase removes it. A press's render is recorded whenever it succeeds,
 * while a new pick's or size's change is recorded only while SetActive has marked the tool in use.
 * Until a pattern is rendered, moves start a short single-shot timer whose tick places the outline
 * at the pointer's latest position and repaints only the old and new outline areas.
 */
#include "tools/KaleidoscopeTool.h"

namespace {

constexpr int kPreviewMs = 30;

} // namespace

KaleidoscopeTool::KaleidoscopeTool(PhotoDocument& document) : PhotoTool(document)
{
    // The outline is drawn once after the pointer moved and waits for the next move.
    m_previewTimer.setSingleShot(true);
    // Move starts the timer only when it is idle, so a burst of moves draws one outline 30 ms
    // after the first, at the pointer's latest place.
    m_previewTimer.setInterval(kPreviewMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &KaleidoscopeTool::PreviewTick);
    connect(&m_document, &PhotoDocument::changed, this, &KaleidoscopeTool::OnDocumentChanged);
}

const QImage* KaleidoscopeTool::Shown() const
{
    return m_document.Pattern().IsRendered() ? &m_document.KaleidoscopePicture() : nullptr;
}

ToolOverlay KaleidoscopeTool::Overlay() const
{
    // Once a pattern is rendered, the outline is hidden even if its rectangle is still set.
    if (m_document.Pattern().IsRendered() || m_outlineRect.isEmpty())
        return {};
    return {&m_outlinePicture, m_outlineRect};
}

void KaleidoscopeTool::HideOutline()
{
    if (m_outlineRect.isEmpty())
        return;
    const QRect was = m_outlineRect;
    m_outlineRect = QRect();
    emit areaChanged(was);
}

void KaleidoscopeTool::OnDocumentChanged(PhotoDocument::Changes what)
{
    using Doc = PhotoDocument;
    // The rectangle is dropped without a repaint; the timer stops only for a new scene or for an
    // applied record that changed the kaleidoscope.
    m_outlineRect = QRect();
    if ((what & Doc::SceneReplaced) || ((what & Doc::RecordApplied) && (what & Doc::KaleidoscopeChanged)))
        m_previewTimer.stop();
}

void KaleidoscopeTool::Activate()
{
    m_document.RefreshKaleidoscope();
    emit changedEverywhere();
}

void KaleidoscopeTool::Deactivate()
{
    m_previewTimer.stop();
    HideOutline();
}

void KaleidoscopeTool::RecordChange(int operation, int size)
{
    const KaleidoscopePattern& pattern = m_document.Pattern();
    UndoRecord record;
    record.m_type = UNDO_KALEIDOSCOPE;
    record.m_operation = operation;
    record.m_path = KaleidoscopePattern::ShapePath(pattern.GetType());
    record.m_position = pattern.GetCentre();
    record.m_value = size;
    m_document.Record(std::move(record));
}

void KaleidoscopeTool::Pick(int shape, int size, const QString& maskPath)
{
    const KaleidoscopePattern& pattern = m_document.Pattern();
    const int previous = m_document.KaleidoscopeShape();
    // Another pattern in place of the rendered one: the record names the one replaced.
    if (m_active && pattern.IsRendered() && previous >= 0 && previous != shape)
        RecordChange(KALEIDOSCOPE_CHANGED, pattern.GetSize());
    m_maskPath = maskPath;
    m_document.SetKaleidoscopeShape(shape);
    m_document.SetKaleidoscopeSize(size);
    m_document.RefreshKaleidoscope();
    emit changedEverywhere();
}

void KaleidoscopeTool::TrackSizeChange(int newSize, bool final)
{
    // The size from before the change is kept apart until the change ends.
    if (!m_sizeBefore)
        m_sizeBefore = m_document.Pattern().GetSize();
    if (!final)
        return;
    // Called before the new size is applied: a single step of a zoom button is a
    // whole change too.
    const int before = *m_sizeBefore;
    m_sizeBefore.reset();
    // Only a rendered pattern changes with the size.
    if (m_document.Pattern().IsRendered() && m_active && before != newSize)
        RecordChange(KALEIDOSCOPE_CHANGED, before);
}

void KaleidoscopeTool::Press(const ToolPointer& pointer)
{
    if (m_document.KaleidoscopeShape() == -1)
        return;
    // The render is recorded only when RenderKaleidoscope reports success, but the photo is marked
    // modified either way.
    if (m_document.RenderKaleidoscope(PixelPoint(pointer.canvas)))
        RecordChange(KALEIDOSCOPE_RENDERED, m_document.Pattern().GetSize());
    m_document.SetModified(true);
    emit changedEverywhere();
}

void KaleidoscopeTool::Erase()
{
    if (!m_document.Pattern().IsRendered())
        return;
    m_document.EraseKaleidoscope();
    m_previewTimer.stop();
    emit changedEverywhere();
}

void KaleidoscopeTool::Move(const ToolPointer& pointer)
{
    m_pointer = pointer;
    if (m_document.Pattern().IsRendered()) {
        if (m_previewTimer.isActive()) {
            m_previewTimer.stop();
            emit changedEverywhere();
        }
    } else if (m_document.KaleidoscopeShape() != -1 && !m_previewTimer.isActive()) {
        m_previewTimer.start();
    }
}

void KaleidoscopeTool::Leave()
{
    m_pointer.reset();
    m_previewTimer.stop();
}

void KaleidoscopeTool::PreviewTick()
{
    if (!m_pointer || m_pointer->view == m_lastPreview)
        return;
    // Stored before the checks below, so a pointer resting outside the window repaints once and
    // not again until it moves.
    m_lastPreview = m_pointer->view;
    if (!QRect(QPoint(0, 0), m_pointer->viewSize).contains(m_pointer->view) || !m_document.HasPhoto()
        || m_document.Pattern().IsRendered()) {
        emit changedEverywhere();
        return;
    }
    // Only the last outline's place and the new one's are shown again.
    const QRect canvas(QPoint(0, 0), m_document.Canvas().size());
    const QRect was = m_outlineRect;
    m_outlinePicture = m_outline.Mask(m_maskPath);
    m_outlineRect = m_outline.OutlineRect(m_maskPath, m_pointer->canvas, canvas.size(), m_document.KaleidoscopeSize());
    // The union is the bounding rectangle: an old outline at (80, 80, 40x40) and a new one at (90,
    // 80, 40x40) repaint (80, 80, 50x40).
    emit areaChanged(was | m_outlineRect);
}
