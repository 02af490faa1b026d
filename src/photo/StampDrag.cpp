#include "photo/StampDrag.h"

#include "app/Application.h"
#include "port/ClipFormats.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <cstring>

namespace {

// Its own class, so that drag data from outside the process never passes for it.
class StampDragData final : public QMimeData {
};

constexpr int kCursorSide = 32;

// A closed hand: four bent fingers over the palm, the thumb folded across.
QPixmap ClosedHandPixmap()
{
    QPixmap pixmap(kCursorSide, kCursorSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7, 12, 19, 15), 5, 5);
    for (int i = 0; i < 4; ++i)
        hand.addRoundedRect(QRectF(7 + i * 4.75, 7, 4.75, 9), 2.3, 2.3);
    painter.drawPath(hand.simplified());
    painter.drawRoundedRect(QRectF(4, 14, 10, 5), 2.5, 2.5);
    return pixmap;
}

QPixmap TransparentPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QString StampDragMime()
{
    const Application* app = AfxGetApp();
    const UINT format = app && app->GetStampFormat() != 0 ? app->GetStampFormat()
                                                          : RegisterClipboardFormat(kStampFormatName);
    return ClipboardFormatMime(format);
}

std::unique_ptr<QMimeData> MakeStampDragData(std::int32_t flag, Stamp* stamp)
{
    const StampDragBlock block{flag, stamp};
    auto data = std::make_unique<StampDragData>();
    data->setData(StampDragMime(), QByteArray(reinterpret_cast<const char*>(&block), sizeof block));
    return data;
}

std::optional<StampDragBlock> ReadStampDragBlock(const QMimeData* data)
{
    if (!dynamic_cast<const StampDragData*>(data))
        return std::nullopt;
    const QByteArray bytes = data->data(StampDragMime());
    if (bytes.size() != static_cast<qsizetype>(sizeof(StampDragBlock)))
        return std::nullopt;
    StampDragBlock block;
    std::memcpy(&block, bytes.constData(), sizeof block);
    return block;
}

Qt::DropAction RunStampDrag(QWidget* source, std::int32_t flag, Stamp* stamp)
{
    // The toolkit owns the drag object from here and deletes it once the drag ends.
    auto* drag = new QDrag(source);
    drag->setMimeData(MakeStampDragData(flag, stamp).release());
    // The stamp itself follows the pointer on the photo; no picture beside the pointer.
    drag->setPixmap(TransparentPixmap(1));
    const QPixmap hand = ClosedHandPixmap();
    drag->setDragCursor(hand, Qt::MoveAction);
    drag->setDragCursor(hand, Qt::CopyAction);
    drag->setDragCursor(TransparentPixmap(kCursorSide), Qt::IgnoreAction);
    return drag->exec(Qt::MoveAction, Qt::MoveAction);
}
