#pragma once
// One tool at work on the photo. The photo window hands the chosen tool the
// pointer; the tool changes the document, each change recorded, and may show a
// picture of its own while it works: a preview in place of the canvas beneath
// the stamps and the frame, or a picture in place of the whole composition.
#include "document/PhotoDocument.h"
#include "tools/ToolKind.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the pointer is: on the canvas, and in the photo window that shows it.
struct ToolPointer {
    QPoint canvas;
    QPoint view;
    QSize viewSize;
    // The main button is held down.
    bool pressed = false;
};

// A picture a tool lays over everything the window shows, stretched over `rect`
// of the canvas; none while `picture` is null.
struct ToolOverlay {
    const QImage* picture = nullptr;
    QRect rect;
};

class PhotoTool : public QObject {
    Q_OBJECT
public:
    explicit PhotoTool(PhotoDocument& document) : m_document(document) {}
    virtual ToolKind Kind() const = 0;

    // The tool is chosen, and put away for another.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The pointer pressed, moved over the photo (also when it comes in), and left it.
    virtual void Press(const ToolPointer&) {}
    virtual void Move(const ToolPointer&) {}
    virtual void Release() {}
    virtual void Leave() {}

    // The picture shown in place of the canvas beneath the stamps and the frame; null for the canvas.
    virtual const QImage* Base() const { return nullptr; }
    // The picture shown in place of the whole composition; null for the composition.
    virtual const QImage* Shown() const { return nullptr; }
    // What the tool shows over the picture, such as where a click would land.
    virtual ToolOverlay Overlay() const { return {}; }

signals:
    // The tool's picture changed in `area` of the canvas; it was `from` and is `to`
    // (cache keys), so the screen can take that area alone.
    void baseChanged(qint64 from, qint64 to, const QRect& area);
    // The tool's picture or overlay changed in `area` of the canvas, or everywhere.
    void areaChanged(const QRect& area);
    void changedEverywhere();

protected:
    PhotoDocument& m_document;
};
