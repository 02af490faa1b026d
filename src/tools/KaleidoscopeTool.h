#pragma once
// The kaleidoscope tool: a click renders the picked shape's pattern around the
// pointer; a new pick or size renders it again, each change recorded. Until a
// pattern is rendered, the shape's outline follows the pointer over the photo;
// once one is, the tool shows the pattern in place of the whole composition.
#include "tools/KaleidoscopeOutline.h"
#include "tools/PhotoTool.h"

#include <QTimer>
#include <optional>

class KaleidoscopeTool : public PhotoTool {
    Q_OBJECT
public:
    explicit KaleidoscopeTool(PhotoDocument& document);
    ToolKind Kind() const override { return ToolKind::Kaleidoscope; }

    void Activate() override;
    void Deactivate() override;
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Leave() override;
    const QImage* Shown() const override;
    ToolOverlay Overlay() const override;

    // Changes to the pattern are recorded only while the kaleidoscope is the tool in use.
    void SetActive(bool active) { m_active = active; }
    // The panel's pick: the shape, its size (0 to 100) and the outline picture.
    void Pick(int shape, int size, const QString& maskPath);
    // The slider is changing the pattern's size; one record for the whole change.
    void TrackSizeChange(int newSize, bool final);
    void Erase();

private:
    void OnDocumentChanged(PhotoDocument::Changes what);
    // Takes the outline away, repainting where it was.
    void HideOutline();
    void RecordChange(int operation, int size);
    void PreviewTick();

    bool m_active = false;
    QString m_maskPath;
    KaleidoscopeOutline m_outline;
    // The rendered pattern's size when a slider change began, while it goes on.
    std::optional<int> m_sizeBefore;
    QTimer m_previewTimer;
    std::optional<ToolPointer> m_pointer;
    QPoint m_lastPreview{-1, -1};
    // The outline on show and where, in canvas pixels.
    QImage m_outlinePicture;
    QRect m_outlineRect;
};
