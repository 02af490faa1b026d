#pragma once
// Shared pieces of the stamp, undo and paging tests: a 640 x 480 photo window
// showing a 640 x 480 photo (window and canvas points are the same), a parent
// that records what the photo window asks of the slider, and stamps dragged in
// and moved by the drag events the toolkit would send.
#include "common/DragEvents.h"
#include "common/MouseMove.h"
#include "common/Pictures.h"
#include "widgets/Records.h"
#include "image/ImageFile.h"
#include "widgets/PhotoView.h"
#include "document/Stamp.h"
#include "widgets/StampDrag.h"
#include "port/AppGlobals.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

// The photo window's parent, recording what the photo window asked of the slider.
class SliderWatcher : public Window {
public:
    struct Shown {
        bool show = false;
        SliderRecord record;
    };
    std::vector<Shown> shown;

    void Watch(PhotoView& photo)
    {
        QObject::connect(&photo, &PhotoView::sliderRequested, this,
                         [this](const SliderRecord& record) { shown.push_back({true, record}); });
        QObject::connect(&photo, &PhotoView::sliderDismissed, this, [this] { shown.push_back({false, {}}); });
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

class PhotoScene {
public:
    PhotoScene()
    {
        g_appFolder = m_dir.path() + u'/';
        parent.resize(800, 600);
        photo = new PhotoView(&parent);
        photo->Create(PixelRect(0, 0, 640, 480), &parent, IDC_PHOTO_WND);
        parent.Watch(*photo);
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

    // A new stamp from the picture file, dragged in as the stamp thumbnail does and
    // dropped with its centre at `at`.
    void DropStamp(const QString& path, PixelPoint at)
    {
        Stamp stamp(LoadImageFile(path), kStampDefaultScale, 640);
        stamp.SetHotspotFraction(0.5, 0.5);
        photo->SetCurrentItemPath(path);
        const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
        QVERIFY(SendDragEnter(*photo, data.get(), QPoint(at.x - 30, at.y)));
        QVERIFY(SendDragMove(*photo, data.get(), at.ToQt()));
        QVERIFY(SendDrop(*photo, data.get(), at.ToQt()));
    }

    void Click(PixelPoint at)
    {
        QTest::mousePress(photo, Qt::LeftButton, {}, at.ToQt());
        QTest::mouseRelease(photo, Qt::LeftButton, {}, at.ToQt());
    }

    // Presses on the stamp at `from` and moves it to `to` with the photo window's
    // own drag, which carries the pressed stamp. The drag is under way once the
    // pointer has travelled a little: it enters at `entered` (default: `from`).
    void MoveStamp(PixelPoint from, PixelPoint to, std::optional<PixelPoint> entered = {})
    {
        QTest::mousePress(photo, Qt::LeftButton, {}, from.ToQt());
        auto* stamp = const_cast<Stamp*>(photo->StampAt(photo->SelectedStamp()));
        QVERIFY(stamp);
        const auto data = MakeStampDragData(STAMP_DRAG_MOVE, stamp);
        QVERIFY(SendDragEnter(*photo, data.get(), entered.value_or(from).ToQt()));
        QVERIFY(SendDragMove(*photo, data.get(), to.ToQt()));
        // A move is not a drop of anything new: the drag ends refused, and recorded.
        QVERIFY(!SendDrop(*photo, data.get(), to.ToQt()));
        QTest::mouseRelease(photo, Qt::LeftButton, {}, to.ToQt());
    }

    int Records() const { return static_cast<int>(photo->UndoStack().size()); }

    QTemporaryDir m_dir;
    SliderWatcher parent;
    Window undoButton;
    PhotoView* photo = nullptr;  // owned by parent
};
