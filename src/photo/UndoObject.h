#pragma once
// One record of the undo stack: what an edit changed, enough to take it back.
#include "port/Geometry.h"

#include <QString>
#include <cstddef>

enum UndoType : int { UNDO_FRAME = 1, UNDO_STAMP = 2, UNDO_DISTORTION = 3, UNDO_KALEIDO = 4 };
// What a record's operation means, by type (frames name theirs beside SetFrame).
enum StampOperation : int { STAMP_ADDED = 1, STAMP_DELETED = 2, STAMP_CHANGED = 3 };
enum DistortionOperation : int { DISTORTION_APPLIED = 1 };
enum KaleidoOperation : int { KALEIDO_RENDERED = 1, KALEIDO_ERASED = 2, KALEIDO_CHANGED = 3 };
// The operation that asks for no record, whatever the tool.
inline constexpr int kNoRecord = 4;

class CUndoObject {
public:
    virtual ~CUndoObject() = default;

    int m_type = 0;
    int m_operation = 0;
    QString m_path;
    CPoint m_position;
    int m_value = 0;
    int m_rotation = 0;
    int m_zPosition = 0;
    CRect m_rect;
    int m_flip = 0;
};

// The fields of the next record, filled by each edit before it is recorded.
struct PendingRecord {
    QString path;
    int zPosition = 0;
    int scale = 0;
    int rotation = 0;
    int flip = 0;
    CRect rect;
};

inline constexpr std::size_t kMaxUndoRecords = 100;
// Distortion snapshots allowed in memory; reaching this many throws the oldest away.
inline constexpr std::size_t kMaxSnapshots = 10;
