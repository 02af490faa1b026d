#pragma once
// The hover box: pops up over a panel thumbnail while the pointer rests on it,
// shows the thumbnail's picture again at its left end (over the photo, which
// shows through around it; the rest of the box is white), and is what the user
// clicks to pick the item; for stamps it hosts the stamp thumbnail from which a
// stamp is taken. It holds the mouse until the pointer leaves it.
//
// The main window creates it hidden with Create(this). On WM_THUMB_HOVER, unless
// the box is on show, it calls SetCompact (true in the distortion, animation and
// kaleidoscope modes), ShowOver(*record, thumbnail) and hands GetItemPath() to the
// photo window; on WM_PHOTO_PAINTED it invalidates the box when it is on show.
#include "widgets/ThumbSlot.h"
#include "widgets/Records.h"
#include "widgets/StampSlot.h"
#include "image/ImageFile.h"
#include "port/Window.h"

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
    bool Create(Window* parent);
    // A smaller box placed from the thumbnail's left edge.
    void SetCompact(bool compact) { m_compact = compact; }
    // Places the box over the thumbnail of `record`, shows it and holds the mouse.
    // Ignored (false) while the box is already on show or cannot be laid out (no
    // background picture, no thumbnail width).
    bool ShowOver(const HoverRecord& record, ThumbSlot* thumbnail);
    // The file of the picture shown.
    QString GetItemPath() const { return m_itemPath; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint(QPainter& painter) override;

private:
    void UpdateStampThumb();
    // A mouse message's point in the stamp thumbnail's client coordinates.
    PixelPoint ToStampThumb(LPARAM lParam) const;

    QImage m_background;
    bool m_stampFlag = false;
    std::unique_ptr<NamedPicture> m_picture;
    bool m_hover = false;
    std::unique_ptr<StampSlot> m_stampThumb;
    QPointer<ThumbSlot> m_target;
    QString m_itemPath;
    bool m_compact = false;
};
