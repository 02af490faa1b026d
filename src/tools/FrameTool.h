#pragma once
// The frame tool: lays the picked frame over the photo or takes it away, each
// change recorded with the frame it took away.
#include "tools/PhotoTool.h"

class FrameTool : public PhotoTool {
    Q_OBJECT
public:
    using PhotoTool::PhotoTool;
    ToolKind Kind() const override { return ToolKind::Frame; }

    // Lays `picture`, read from `path`, over the photo; a null picture takes the
    // frame away. FRAME_SILENT changes the frame without a record.
    void Pick(const QImage& picture, const QString& path, int operation);
};
