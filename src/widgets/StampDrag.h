#pragma once
// The stamp drag: a stamp travels from the hover box's stamp thumbnail (a new
// stamp) or from the photo window itself (a stamp being moved) as drag data of
// the stamp MIME type that points at the stamp in this process's memory. Only
// drag data made here is ever read back, so a drop from another program carrying
// the same type is refused without a look at its bytes.
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <optional>

class Stamp;
class QMimeData;
class QWidget;

enum StampDragFlag : std::int32_t { STAMP_DRAG_MOVE = 0, STAMP_DRAG_NEW = 1 };

struct StampDragBlock {
    std::int32_t flag = STAMP_DRAG_MOVE;
    Stamp* stamp = nullptr;
};

// The MIME type of the stamp drag.
QString StampDragMime();
// Drag data of the stamp type holding the block.
std::unique_ptr<QMimeData> MakeStampDragData(std::int32_t flag, Stamp* stamp);
// The block of drag data made by MakeStampDragData; nothing for any other data.
std::optional<StampDragBlock> ReadStampDragBlock(const QMimeData* data);
enum class StampDragEnd { Dropped, NotDropped, CalledOff };
// Runs the drag from `source` with the move effect allowed and the closed-hand
// cursor (no pointer at all over windows that refuse it). Returns when the drag
// is over, after a nested event loop: the caller must expect anything to have
// changed meanwhile, `source` included. Escape calls the drag off.
StampDragEnd RunStampDrag(QWidget* source, std::int32_t flag, Stamp* stamp);
