#pragma once
// Shared pieces of the stamp, undo and paging tests: a 640 x 480 photo window
// showing a 640 x 480 photo (window and canvas points are the same), a parent
// that records what the photo window tells it, and stamps dragged in and moved
// by the drag messages the drop target would send.
#include "widgets/Records.h"
#include "image/ImageFile.h"
#include "photo/PhotoView.h"
#include "photo/Stamp.h"
#include "photo/StampDrag.h"
#include "port/AppGlobals.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

// Records WM_SHOW_SLIDER with a copy of its record.
class SliderWatcher : public Window {
public:
    struct Shown {
        WPARAM show = 0;
        SliderRecord record;
    };
    std::vector<Shown> shown;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SHOW_SLIDER) {
            const auto* record = reinterpret_cast<const SliderRecord*>(lParam);
            shown.push_back({wParam, record ? *record : SliderRecord()});
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Left half red, right half blue, a green top row: every turn and mirror shows.
inline QImage AsymmetricPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h, QColor(220, 0, 0));
    painter.fillRect(w / 2, 0, w - w / 2, h, QColor(0, 0, 220));
    painter.fillRect(0, 0, w, h / 5, QColor(0, 200, 0));
    return image;
}

// A photo with something for a lens to move: a diagonal colour ramp.
inline QImage RampPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
    return image;
}

class PhotoScene {
public:
    PhotoScene()
    {
        g_appFolder = m_dir.path() + u'/';
        parent.resize(800, 600);
        photo = new PhotoView(&parent);
        photo->Create(PixelRect(0, 0, 640, 480), &parent, IDC_PHOTO_WND);
        undoButton.Create(PixelRect(700, 0, 740, 40), &parent, IDC_UNDO);
        undoButton.EnableWindow(false);
        photo->SetToolButtons(&undoButton, nullptr, nullptr);
    }

    QString Write(const QImage& image, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            qWarning("could not write fixture %s", qPrintable(path));
        return path;
    }

    // The page button pictures a tool panel needs to be created.
    void WritePanelButtons()
    {
        QImage button(35, 30, QImage::Format_ARGB32);
        button.fill(qRgb(0, 0, 200));
        for (const char* stem : {"icon_up", "icon_dn"})
            for (const char* state : {"nor", "over", "down"})
                Write(button, QStringLiteral("data/systemRC/box/%1_%2.png").arg(QLatin1String(stem), QLatin1String(state)));
    }

    bool Open(const QImage& image) { return photo->OpenPhoto(Write(image, QStringLiteral("photo.png"))); }

    // What the drop target sends for one drag event over the photo window.
    LRESULT Drag(UINT message, const QMimeData* data, PixelPoint point)
    {
        const DropInfo info{data, MK_LBUTTON, DROPEFFECT_NONE, DROPEFFECT_NONE, point};
        return photo->SendMessage(message, reinterpret_cast<WPARAM>(&info), 0);
    }

    LRESULT Drop(const QMimeData* data, PixelPoint point)
    {
        const DropInfo ex{data, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE, point};
        if (photo->SendMessage(WM_DROP_EX, reinterpret_cast<WPARAM>(&ex), 0) != kDropExFallBack)
            return 0;
        const DropInfo drop{data, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, point};
        return photo->SendMessage(WM_DROP, reinterpret_cast<WPARAM>(&drop), 0);
    }

    // A new stamp from the picture file, dragged in as the stamp thumbnail does and
    // dropped with its centre at `at`.
    void DropStamp(const QString& path, PixelPoint at)
    {
        Stamp stamp(LoadImageFile(path), kStampDefaultScale);
        stamp.SetHotspotFraction(0.5, 0.5);
        photo->SetCurrentItemPath(path);
        const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
        QCOMPARE(Drag(WM_DRAG_ENTER, data.get(), PixelPoint(at.x - 30, at.y)), LRESULT(DROPEFFECT_MOVE));
        QCOMPARE(Drag(WM_DRAG_OVER, data.get(), at), LRESULT(DROPEFFECT_MOVE));
        QCOMPARE(Drop(data.get(), at), LRESULT(1));
    }

    void Click(PixelPoint at)
    {
        photo->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.x, at.y));
        photo->SendMessage(WM_LBUTTONUP, 0, MakeLParam(at.x, at.y));
    }

    // Presses on the stamp at `from` and moves it to `to` with the photo window's
    // own drag, which carries the pressed stamp. The drag is under way once the
    // pointer has travelled a little: it enters at `entered` (default: `from`).
    void MoveStamp(PixelPoint from, PixelPoint to, std::optional<PixelPoint> entered = {})
    {
        photo->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x, from.y));
        auto* stamp = const_cast<Stamp*>(photo->StampAt(photo->SelectedStamp()));
        QVERIFY(stamp);
        const auto data = MakeStampDragData(STAMP_DRAG_MOVE, stamp);
        QCOMPARE(Drag(WM_DRAG_ENTER, data.get(), entered.value_or(from)), LRESULT(DROPEFFECT_MOVE));
        QCOMPARE(Drag(WM_DRAG_OVER, data.get(), to), LRESULT(DROPEFFECT_MOVE));
        QCOMPARE(Drop(data.get(), to), LRESULT(0));
        photo->SendMessage(WM_LBUTTONUP, 0, MakeLParam(to.x, to.y));
    }

    int Records() const { return static_cast<int>(photo->UndoStack().size()); }

    QTemporaryDir m_dir;
    SliderWatcher parent;
    Window undoButton;
    PhotoView* photo = nullptr;  // owned by parent
};
