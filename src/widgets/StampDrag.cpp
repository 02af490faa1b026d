#include "widgets/StampDrag.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

// Its own class, so that drag data from outside the process never passes for it.
class StampDragData final : public QMimeData {
public:
    explicit StampDragData(const StampDragBlock& block) : m_block(block)
    {
        // The type is what a drop target sees; the stamp itself stays in the block.
        setData(StampDragMime(), QByteArrayLiteral("stamp"));
    }
    const StampDragBlock m_block;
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

// Sees the Escape that calls a drag off. The drag's own key filter goes in when
// the drag starts and would take the key first, so this one is put in once the
// drag's loop runs, ahead of it; it only looks.
class EscapeWatch : public QObject {
public:
    bool Pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_pressed = true;
        return false;
    }

private:
    bool m_pressed = false;
};

} // namespace

QString StampDragMime()
{
    return QStringLiteral("application/x-zelkorstamp");
}

std::unique_ptr<QMimeData> MakeStampDragData(std::int32_t flag, Stamp* stamp)
{
    return std::make_unique<StampDragData>(StampDragBlock{flag, stamp});
}

std::optional<StampDragBlock> ReadStampDragBlock(const QMimeData* data)
{
    const auto* stampData = dynamic_cast<const StampDragData*>(data);
    if (!stampData)
        return std::nullopt;
    return stampData->m_block;
}

StampDragEnd RunStampDrag(QWidget* source, std::int32_t flag, Stamp* stamp)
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
    EscapeWatch escape;
    QTimer::singleShot(0, &escape, [&escape] { qApp->installEventFilter(&escape); });
    const Qt::DropAction action = drag->exec(Qt::MoveAction, Qt::MoveAction);
    if (escape.Pressed())
        return StampDragEnd::CalledOff;
    return action == Qt::IgnoreAction ? StampDragEnd::NotDropped : StampDragEnd::Dropped;
}
