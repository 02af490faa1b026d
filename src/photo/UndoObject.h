#pragma once
// One record of the undo stack: what an edit changed, enough to take it back.
#include "port/Geometry.h"

#include <QString>

enum UndoType : int { UNDO_FRAME = 1, UNDO_STAMP = 2, UNDO_DISTORTION = 3, UNDO_KALEIDO = 4 };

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

inline constexpr int kMaxUndoRecords = 100;
