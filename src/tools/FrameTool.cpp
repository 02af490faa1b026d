#include "tools/FrameTool.h"

void FrameTool::Pick(const QImage& picture, const QString& path, int operation)
{
    // Records name the frame they take away by its own path, so that undo brings
    // back the frame that was on show.
    const QString shownPath = m_document.FramePath();
    const bool replacing = m_document.HasFrame();
    const auto record = [this, operation](int recorded, const QString& recordedPath) {
        if (operation == FRAME_SILENT)
            return;
        UndoRecord frame;
        frame.m_type = UNDO_FRAME;
        frame.m_operation = recorded;
        frame.m_path = recordedPath;
        m_document.Record(std::move(frame));
    };
    if (!picture.isNull()) {
        record(replacing && operation == FRAME_SET ? FRAME_REPLACED : operation, replacing ? shownPath : path);
        m_document.SetFrame(picture, path);
        m_document.SetModified(true);
    } else if (replacing) {
        record(operation, shownPath);
        m_document.RemoveFrame();
        // Taking the frame away changes the photo as much as putting one on.
        if (operation != FRAME_SILENT)
            m_document.SetModified(true);
    }
    emit changedEverywhere();
}
