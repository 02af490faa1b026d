#pragma once
// One record of the undo or redo stack: what an edit changed, enough to take it
// back. Applying a record gives its inverse, which goes on the other stack.
#include "port/Geometry.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

class Stamp;
struct SceneState;

enum UndoType : int { UNDO_FRAME = 1, UNDO_STAMP = 2, UNDO_DISTORTION = 3, UNDO_KALEIDOSCOPE = 4, UNDO_RESET = 5 };
// What a record's operation means, by type. A frame set without a record is silent.
enum FrameOperation : int { FRAME_SET = 1, FRAME_ERASED = 2, FRAME_REPLACED = 3, FRAME_SILENT = 4 };
enum StampOperation : int { STAMP_ADDED = 1, STAMP_DELETED = 2, STAMP_CHANGED = 3 };
enum DistortionOperation : int { DISTORTION_APPLIED = 1 };
enum KaleidoscopeOperation : int { KALEIDOSCOPE_RENDERED = 1, KALEIDOSCOPE_ERASED = 2, KALEIDOSCOPE_CHANGED = 3 };
// A reset's record brings the scene back; its inverse, kept for redo, resets again.
enum ResetOperation : int { RESET_RESTORE = 1, RESET_AGAIN = 2 };

class UndoRecord {
public:
    virtual ~UndoRecord() = default;

    int m_type = 0;
    int m_operation = 0;
    QString m_path;
    PixelPoint m_position;
    int m_value = 0;
    int m_rotation = 0;
    int m_zPosition = 0;
    PixelRect m_rect;
    int m_flip = 0;
    // What a reset took away; only reset records have one.
    std::shared_ptr<SceneState> m_scene;
};

// Everything a reset takes off the photo, its history included. The canvas itself
// travels as a snapshot, like a distortion's.
struct SceneState {
    QImage frame;
    QString framePath;
    std::vector<std::unique_ptr<Stamp>> stamps;
    QStringList stampNames;
    bool kaleidoscopeRendered = false;
    int kaleidoscopeIndex = -1;
    int kaleidoscopeSize = 0;
    PixelPoint kaleidoscopeCentre;
    std::vector<UndoRecord> history;
    bool editsDropped = false;
};

// The fields of the next record, filled by each edit before it is recorded.
struct PendingRecord {
    QString path;
    int zPosition = 0;
    int scale = 0;
    int rotation = 0;
    int flip = 0;
    PixelRect rect;
};

// A stamp record holding the stamp fields of `fields`.
UndoRecord StampRecordOf(const PendingRecord& fields, int operation, PixelPoint position);

inline constexpr std::size_t kMaxUndoRecords = 100;
// Distortion snapshots allowed in memory; reaching this many throws the oldest away.
inline constexpr std::size_t kMaxSnapshots = 10;
