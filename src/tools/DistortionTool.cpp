#include "tools/DistortionTool.h"

#include "image/Bitmaps.h"

#include <QRegion>

namespace {

constexpr int kPreviewMs = 100;

// The tool's pictures are opaque 32-bit, which the screen paints without
// converting them first.
QImage Opaque32(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

DistortionTool::DistortionTool(PhotoDocument& document) : PhotoTool(document)
{
    // A preview runs once after the pointer moved and waits for the next move.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(kPreviewMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &DistortionTool::PreviewAtPointer);
    connect(&m_document, &PhotoDocument::changed, this, &DistortionTool::OnDocumentChanged);
}

void DistortionTool::OnDocumentChanged(PhotoDocument::Changes what)
{
    if (what & PhotoDocument::CanvasChanged)
        CopyOpaquePixels(m_shown, m_document.Canvas());
}

void DistortionTool::Forget()
{
    m_shown = QImage();
    m_outline = nullptr;
}

ToolOverlay DistortionTool::Overlay() const
{
    if (!m_outline)
        return {};
    return {m_outline, m_outlineRect};
}

void DistortionTool::Activate()
{
    if (!m_document.HasPhoto())
        return;
    if (!m_shown.isNull())
        CopyOpaquePixels(m_shown, m_document.Canvas());
    else
        m_shown = Opaque32(m_document.Canvas());
}

void DistortionTool::Deactivate()
{
    EndPreview();
}

void DistortionTool::Pick(const DistortionItem& item, int strength)
{
    m_item = item;
    m_picked = true;
    m_brushRadius = DistortionBrush::BrushRadius(strength, m_document.Canvas().height());
    // The new pick shows at once where the pointer already rests on the photo.
    m_lastPreview = QPoint(-1, -1);
    PreviewAtPointer();
}

void DistortionTool::Tell(FilterLoad load)
{
    if (load != FilterLoad::Loaded)
        emit filterLoadFailed(load);
}

const QImage& DistortionTool::CanvasWords()
{
    // The effects work on two pictures of one 32-bit layout, the tool's own; the
    // canvas changes only with a click or an undo, not with every preview.
    const QImage& canvas = m_document.Canvas();
    if (m_canvasWordsKey != canvas.cacheKey()) {
        m_canvasWords = Opaque32(canvas);
        m_canvasWordsKey = canvas.cacheKey();
    }
    return m_canvasWords;
}

void DistortionTool::Press(const ToolPointer& pointer)
{
    if (!m_picked || !m_document.HasPhoto())
        return;
    // The snapshot for undo is taken before the canvas changes.
    UndoRecord record;
    record.m_type = UNDO_DISTORTION;
    record.m_operation = DISTORTION_APPLIED;
    record.m_path = m_recordPath;
    record.m_position = PixelPoint(pointer.view);
    record.m_value = m_brushRadius;
    m_document.RecordDistortion(std::move(record));
    m_outline = nullptr;
    Apply(pointer.canvas);
    m_document.ReplaceCanvas(m_shown);
    emit changedEverywhere();
}

void DistortionTool::Apply(QPoint centre)
{
    const QImage& source = CanvasWords();
    // Where the item writes nothing (a mesh without its file), the canvas stays.
    QImage work = source.copy();
    FilterLoad load = FilterLoad::Loaded;
    DistortionItem item = m_item;
    item.maskPath.clear();
    m_brush.Distort(item, source, work, centre, m_brushRadius, &load);
    Tell(load);
    m_shown = std::move(work);
}

void DistortionTool::Preview(QPoint centre)
{
    if (!m_document.HasPhoto() || m_shown.isNull())
        return;
    const QImage& source = CanvasWords();
    const QSize canvas = source.size();
    const qint64 shownBefore = m_shown.cacheKey();
    // Outside the last preview's reach the picture on show holds the canvas; only
    // that reach goes back to it, unless it was changed behind the preview's back.
    bool whole = false;
    QRect restore;
    if (m_shown.size() != canvas || m_shown.format() != source.format() || m_previewSourceKey != source.cacheKey()
        || shownBefore != m_previewShownKey) {
        m_shown = source.copy();
        m_previewSourceKey = source.cacheKey();
        whole = true;
    } else {
        restore = m_previewReach;
    }
    // A lens may leave pixels of its square as they were: the last reach goes
    // back first. A mesh writes its area whole: only the rest goes back after it.
    const bool writesWhole = m_item.kind == DistortionKind::Mesh;
    if (!writesWhole && !restore.isEmpty())
        CopyCanvasArea(m_shown, source, restore);
    const QRect reach = DistortionBrush::Reach(centre, m_brushRadius, canvas);
    FilterLoad load = FilterLoad::Loaded;
    m_brush.Distort(m_item, source, m_shown, centre, m_brushRadius, &load);
    if (writesWhole && !restore.isEmpty()) {
        for (const QRect& rest : QRegion(restore) - QRegion(m_brush.LastWholeWrite()))
            CopyCanvasArea(m_shown, source, rest);
    }
    m_outline = m_brush.Outline(m_item, centre, m_brushRadius, &m_outlineRect);
    const QRect changed = whole ? QRect(QPoint(0, 0), canvas) : (m_previewReach | reach);
    m_previewReach = reach;
    m_previewShownKey = m_shown.cacheKey();
    // The screen composition takes the change in that area alone.
    if (whole)
        emit areaChanged(changed);
    else
        emit baseChanged(shownBefore, m_previewShownKey, changed);
    Tell(load);
}

void DistortionTool::EndPreview()
{
    if (!m_previewing)
        return;
    m_previewTimer.stop();
    m_previewing = false;
    m_outline = nullptr;
    if (!m_document.HasPhoto())
        return;
    if (m_shown.isNull())
        m_shown = Opaque32(m_document.Canvas());
    else
        CopyOpaquePixels(m_shown, m_document.Canvas());
    emit changedEverywhere();
}

void DistortionTool::PreviewAtPointer()
{
    if (!m_pointer || m_pointer->view == m_lastPreview)
        return;
    if (QRect(QPoint(0, 0), m_pointer->viewSize).contains(m_pointer->view))
        Preview(m_pointer->canvas);
    m_lastPreview = m_pointer->view;
}

void DistortionTool::Move(const ToolPointer& pointer)
{
    m_pointer = pointer;
    if (!m_picked)
        return;
    if (!m_previewing) {
        EndPreview();
        m_previewing = true;
    }
    if (!m_previewTimer.isActive())
        m_previewTimer.start();
}
