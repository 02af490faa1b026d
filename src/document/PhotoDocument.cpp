/*
 * Keeps the opened photo's working canvas, a copy of its original pixels, a frame, stamps with a
 * parallel list of names, undo records, snapshot stores and a kaleidoscope layer. Compose draws
 * the canvas, then every stamp in order, then an optional extra stamp, then the frame. The
 * kaleidoscope picture starts from a Compose result and the pattern is rendered onto it, and
 * saving lays that picture over a fresh composition. Edits emit `changed` with flag bits saying
 * what changed.
 */
#include "document/PhotoDocument.h"

#include "document/Stamp.h"
#include "image/Bitmaps.h"
#include "image/Canvas.h"

#include <QPainter>

namespace {

// Tags of a photo taken with the camera the program comes with.
const QByteArray kCameraMake = QByteArrayLiteral("Zelkor");
const QByteArray kCameraModel = QByteArrayLiteral("Tumblo camera");

// An ASCII property item's text up to its terminating zero.
QByteArray ItemText(const PropertyItem& item)
{
    // A value with no zero byte is taken whole.
    const qsizetype zero = item.value.indexOf('\0');
    return zero < 0 ? item.value : item.value.left(zero);
}

} // namespace

PhotoDocument::PhotoDocument()
{
    // Both snapshot stores are started here and stopped by StopPaging, which the destructor calls.
    m_snapshots.Start();
    m_redoSnapshots.Start();
}

PhotoDocument::~PhotoDocument()
{
    StopPaging();
}

void PhotoDocument::StopPaging()
{
    m_snapshots.Stop();
    m_redoSnapshots.Stop();
}

bool PhotoDocument::Open(const QString& path)
{
    const QImage photo = LoadImageFile(path, kCanvasMaxWidth, kCanvasMaxHeight);
    // A null or zero-sized image fails before anything is replaced, so the open document stays as
    // it was.
    if (photo.isNull() || photo.width() == 0 || photo.height() == 0)
        return false;

    const QSize fileSize = ImageFileSize(path);
    // Falls back to the loaded image's size when the file's own size is not valid.
    m_savedSize = fileSize.isValid() ? fileSize : photo.size();
    m_canvas = MakeCanvas(photo);
    CaptureMakerTags(photo);
    // The original must be taken before Clear, because Clear copies it back into the canvas.
    m_original = m_canvas.copy();
    // Clear also builds a kaleidoscope picture from the new scene, which the next line drops
    // again.
    Clear();
    // Made when the kaleidoscope is first used on this photo.
    m_kaleidoscopePicture = QImage();
    return true;
}

void PhotoDocument::CaptureMakerTags(const QImage& photo)
{
    // Both tags are cleared first, so a photo that fails any check keeps neither tag.
    m_makeTag.reset();
    m_modelTag.reset();
    const std::optional<PropertyItem> make = GetPropertyItem(photo, kPropertyMake);
    const std::optional<PropertyItem> model = GetPropertyItem(photo, kPropertyModel);
    // Both tags must exist, be non-empty, be ASCII and match the expected text up to their first
    // zero byte.
    if (!make || !model || make->value.isEmpty() || model->value.isEmpty())
        return;
    if (make->type != kPropertyTypeAscii || model->type != kPropertyTypeAscii)
        return;
    if (ItemText(*make) != kCameraMake || ItemText(*model) != kCameraModel)
        return;
    m_makeTag = make;
    m_modelTag = model;
}

void PhotoDocument::ReplaceCanvas(const QImage& pixels)
{
    CopyOpaquePixels(m_canvas, pixels);
    m_modified = true;
    emit changed(CanvasChanged);
}

void PhotoDocument::SetFrame(const QImage& picture, const QString& path)
{
    m_frame = picture;
    m_framePath = path;
}

void PhotoDocument::RemoveFrame()
{
    m_frame = QImage();
    m_framePath.clear();
}

int PhotoDocument::IndexOfStamp(const Stamp* stamp) const
{
    for (int i = 0; i < StampCount(); ++i) {
        if (m_stamps[i].get() == stamp)
            return i;
    }
    return -1;
}

void PhotoDocument::InsertStamp(int at, std::unique_ptr<Stamp> stamp, const QString& name)
{
    // The position is clamped, so with 3 stamps an `at` of -2 inserts at the front and an `at` of
    // 10 appends. The name goes in at the same index, which keeps the two lists parallel.
    at = std::clamp(at, 0, StampCount());
    m_stamps.insert(m_stamps.begin() + at, std::move(stamp));
    m_stampNames.insert(at, name);
}

std::unique_ptr<Stamp> PhotoDocument::TakeStamp(int index)
{
    // An invalid index returns null and removes nothing.
    if (!IsStampIndex(index))
        return nullptr;
    std::unique_ptr<Stamp> stamp = std::move(m_stamps[index]);
    m_stamps.erase(m_stamps.begin() + index);
    m_stampNames.removeAt(index);
    return stamp;
}

PendingRecord PhotoDocument::StampFields(int index) const
{
    // The index is not checked here; callers must pass one in range.
    const Stamp& stamp = *m_stamps[index];
    return {m_stampNames.value(index), index, stamp.GetScale(), stamp.GetAngle(), stamp.GetMirrorParity(),
            stamp.GetRect()};
}

QImage PhotoDocument::Compose(const QImage* base, const Stamp* extra) const
{
    if (m_canvas.isNull())
        return QImage();
    QImage view(m_canvas.size(), QImage::Format_ARGB32);
    view.fill(Qt::transparent);
    QPainter painter(&view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect canvas(QPoint(0, 0), m_canvas.size());
    // A given non-null `base` replaces the canvas as the bottom layer.
    painter.drawImage(canvas, base && !base->isNull() ? *base : m_canvas);
    for (const auto& stamp : m_stamps)
        stamp->Draw(painter);
    // The extra stamp lies above the stored stamps and below the frame.
    if (extra)
        extra->Draw(painter);
    if (!m_frame.isNull())
        painter.drawImage(canvas, m_frame);
    return view;
}

QImage PhotoDocument::ComposeForSave()
{
    QImage composed = Compose();
    if (composed.isNull())
        return composed;
    // An existing kaleidoscope picture is rebuilt from the current scene before it is laid on top.
    FollowKaleidoscope();
    if (!m_kaleidoscopePicture.isNull()) {
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), composed.size()), m_kaleidoscopePicture);
    }
    return composed;
}

bool PhotoDocument::RenderKaleidoscope(PixelPoint centre)
{
    // Once a pattern is rendered, further calls return false until ResetKaleidoscope clears the
    // rendered flag.
    if (m_pattern.IsRendered() || m_canvas.isNull())
        return false;
    // On first use the picture is composed from the scene; after that it is converted to ARGB32 in
    // place.
    if (m_kaleidoscopePicture.isNull())
        m_kaleidoscopePicture = Compose();
    else
        m_kaleidoscopePicture = m_kaleidoscopePicture.convertToFormat(QImage::Format_ARGB32);
    // An unknown shape returns false, but by then the picture above may already have been composed
    // or converted.
    if (KaleidoscopePattern::ShapePath(m_kaleidoscopeShape).isEmpty())
        return false;
    m_pattern.SetType(m_kaleidoscopeShape);
    m_pattern.Render(m_kaleidoscopePicture, m_kaleidoscopePicture, centre.x, centre.y, m_kaleidoscopeSize);
    m_modified = true;
    emit changed(KaleidoscopeChanged);
    return true;
}

void PhotoDocument::RefreshKaleidoscope()
{
    if (m_canvas.isNull())
        return;
    // The picture is always recomposed, which drops the earlier rendering. The pattern is then
    // redrawn with the stored shape and size only if one had been rendered.
    m_kaleidoscopePicture = Compose();
    if (m_pattern.IsRendered() && !KaleidoscopePattern::ShapePath(m_kaleidoscopeShape).isEmpty()) {
        m_pattern.SetType(m_kaleidoscopeShape);
        m_pattern.SetSize(m_kaleidoscopeSize);
        m_pattern.Rerender(m_kaleidoscopePicture, m_kaleidoscopePicture);
    }
    emit changed(KaleidoscopeChanged);
}

void PhotoDocument::FollowKaleidoscope()
{
    if (!m_kaleidoscopePicture.isNull())
        RefreshKaleidoscope();
}

void PhotoDocument::ResetKaleidoscope()
{
    // The rendered flag is cleared together with the recomposition, so RenderKaleidoscope can run
    // again afterwards.
    m_kaleidoscopePicture = Compose();
    m_pattern.SetRendered(false);
}

void PhotoDocument::EraseKaleidoscope()
{
    // Nothing rendered, nothing to erase: a record would bring back a pattern never made.
    if (!m_pattern.IsRendered())
        return;
    UndoRecord record;
    record.m_type = UNDO_KALEIDOSCOPE;
    record.m_operation = KALEIDOSCOPE_ERASED;
    // The shape path, centre and size are read into the record before ResetKaleidoscope runs
    // below.
    record.m_path = KaleidoscopePattern::ShapePath(m_pattern.GetType());
    record.m_position = m_pattern.GetCentre();
    record.m_value = m_pattern.GetSize();
    Record(std::move(record));
    ResetKaleidoscope();
    m_modified = true;
    emit changed(KaleidoscopeChanged);
}

void PhotoDocument::Clear()
{
    RemoveFrame();
    m_stamps.clear();
    m_stampNames.clear();
    m_undoStack.clear();
    // Undo records, snapshots and redo history are all dropped, so nothing from the previous photo
    // can be undone.
    m_snapshots.Clear();
    ClearRedo();
    m_modified = false;
    m_editsDropped = false;
    // The canvas is restored from m_original, so Open must have set m_original before calling
    // this.
    CopyOpaquePixels(m_canvas, m_original);
    ResetKaleidoscope();
    emit changed(SceneReplaced | CanvasChanged | FrameChanged | StampsChanged | KaleidoscopeChanged | HistoryChanged);
}
