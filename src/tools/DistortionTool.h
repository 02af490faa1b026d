#pragma once
// The distortion tool: a click warps the photo around the pointer with the
// picked item, recorded with the canvas from before. Between clicks the item's
// effect and outline follow the pointer as a preview in place of the canvas;
// only the brush's reach is redone for each move.
#include "tools/DistortionBrush.h"
#include "tools/PhotoTool.h"

#include <QTimer>
#include <optional>

class DistortionTool : public PhotoTool {
    Q_OBJECT
public:
    explicit DistortionTool(PhotoDocument& document);
    ToolKind Kind() const override { return ToolKind::Distortion; }

    void Activate() override;
    void Deactivate() override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Leave() override { m_pointer.reset(); EndPreview(); }
    const QImage* Base() const override { return m_shown.isNull() ? nullptr : &m_shown; }
    ToolOverlay Overlay() const override;

    // The panel's pick, with its strength (0 to 100) for the brush's size; the
    // preview shows at once where the pointer rests.
    void Pick(const DistortionItem& item, int strength);
    void ClearPick() { m_picked = false; }
    // The file the next click's record names.
    void SetRecordPath(const QString& path) { m_recordPath = path; }
    int BrushRadius() const { return m_brushRadius; }
    // Puts the canvas back in place of the preview.
    void EndPreview();
    // Drops the pictures, for a new photo.
    void Forget();

signals:
    // A mesh file could not be read as it should.
    void filterLoadFailed(FilterLoad load);

private:
    void OnDocumentChanged(PhotoDocument::Changes what);
    // The canvas in the tool's 32-bit layout, converted once per canvas change.
    const QImage& CanvasWords();
    void Apply(QPoint centre);
    void Preview(QPoint centre);
    void PreviewAtPointer();
    void Tell(FilterLoad load);

    DistortionBrush m_brush;
    DistortionItem m_item;
    bool m_picked = false;
    int m_brushRadius = 50;
    QString m_recordPath;
    // The canvas with the preview on it.
    QImage m_shown;
    QImage m_canvasWords;
    qint64 m_canvasWordsKey = 0;
    // The canvas the picture on show was last made from, and the picture as the
    // last preview left it.
    qint64 m_previewSourceKey = 0;
    qint64 m_previewShownKey = 0;
    QRect m_previewReach;
    // The outline at the last preview, shown over the photo until the preview ends.
    const QImage* m_outline = nullptr;
    QRect m_outlineRect;
    QTimer m_previewTimer;
    bool m_previewing = false;
    std::optional<ToolPointer> m_pointer;
    QPoint m_lastPreview{-1, -1};
};
