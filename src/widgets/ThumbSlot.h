#pragma once
// One square slot of a thumbnail panel: shows one picture of the panel's list,
// fitted and centred over the panel's pixels. It does not take clicks itself:
// every pointer move reports it (hovered), and the main window puts the hover box
// over it; a click on the box calls Click, which tells the panel (picked).
#include "widgets/Records.h"
#include "image/ImageFile.h"
#include "widgets/Window.h"

#include <QImage>
#include <memory>

class ThumbSlot : public Window {
    Q_OBJECT
public:
    explicit ThumbSlot(QWidget* parent = nullptr);

    // A visible child with id 0; the second form marks a stamp panel's slot when
    // `notStamp` is false.
    bool Create(const PixelRect& rect, Window* parent);
    bool Create(const PixelRect& rect, bool notStamp, Window* parent);

    // Takes the picture (null empties the slot, which then hides itself).
    bool SetPicture(std::unique_ptr<NamedPicture> picture, bool selected);
    // Shows the picture of a file (an empty path empties the slot). The file is
    // read once the slot is on show, before it paints or hears the pointer, or
    // when its picture is asked for: the panels nobody has opened read nothing.
    void SetPictureFile(const QString& path, bool selected);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    bool IsStamp() const { return m_stamp; }
    // Still owned by the thumbnail; null for an empty slot.
    const NamedPicture* GetPicture() const;

    // Marks the slot selected and tells the panel.
    void Click();

signals:
    void hovered(const HoverRecord& record);
    void picked(ThumbSlot* slot);

protected:
    void OnPaint(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ReadPicture() const;

    // Read from m_path when first needed.
    mutable std::unique_ptr<NamedPicture> m_picture;
    QString m_path;
    bool m_selected = false;
    bool m_stamp = false;
};
