#pragma once
// The hover box: pops up over a panel thumbnail while the pointer rests on it,
// shows the thumbnail's picture again at its left end (over the photo, which
// shows through around it; the rest of the box is white), and is what the user
// clicks to pick the item; for stamps it hosts the stamp thumbnail from which a
// stamp is taken. It holds the mouse until the pointer leaves it.
//
// The main window creates it hidden with Create(this, photo). When a thumbnail
// reports the pointer, unless the box is on show, it calls SetCompact (true in
// the distortion, animation and kaleidoscope modes), ShowOver(record) and hands
// GetItemPath() to the photo window.
#include "widgets/ThumbSlot.h"
#include "widgets/Records.h"
#include "widgets/StampSlot.h"
#include "image/ImageFile.h"
#include "widgets/Window.h"

#include <QImage>
#include <QPointer>
#include <memory>

class HoverBox : public Window {
    Q_OBJECT
public:
    explicit HoverBox(QWidget* parent = nullptr);
    ~HoverBox() override;

    // Loads the background picture, whose proportions give the box its height, and
    // creates the box as a hidden child of `parent`. False when the picture is
    // missing: the box then never shows.
    // Where the box lies over `seeThrough` (the photo), that widget shows through.
    bool Create(Window* parent, const QWidget* seeThrough = nullptr);
    // A smaller box placed from the thumbnail's left edge.
    void SetCompact(bool compact) { m_compact = compact; }
    // Places the box over the thumbnail of `record`, shows it and holds the mouse.
    // Ignored (false) while the box is already on show or cannot be laid out (no
    // background picture, no thumbnail width).
    bool ShowOver(const HoverRecord& record);
    // The file of the picture shown.
    QString GetItemPath() const { return m_itemPath; }

protected:
    void OnPaint(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateStampThumb();
    // The pointer left the box: it hides and lets the mouse go.
    void Leave();
    // A pointer position in the stamp thumbnail's client coordinates.
    PixelPoint ToStampThumb(const QMouseEvent* event) const;

    QImage m_background;
    bool m_stampFlag = false;
    std::unique_ptr<NamedPicture> m_picture;
    bool m_hover = false;
    std::unique_ptr<StampSlot> m_stampThumb;
    QPointer<ThumbSlot> m_target;
    QString m_itemPath;
    bool m_compact = false;
    QPointer<const QWidget> m_seeThrough;
};
