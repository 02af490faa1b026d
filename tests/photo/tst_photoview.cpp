// The photo window core: opening onto the canvas, composition, painting, modes,
// reset, the camera tags and saving with the size warning.
#include "widgets/WarnDialog.h"
#include "common/OrientedJpeg.h"
#include "common/ScriptedDialogs.h"
#include "image/Bitmaps.h"
#include "image/ExifTags.h"
#include "photo/PhotoFixture.h"
#include "widgets/PhotoView.h"
#include "port/AppGlobals.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the colour's alpha as given, so a partly see-through colour gives a partly see-through
// photo.
QImage SolidPhoto(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

PropertyItem Ascii(std::uint32_t id, const char* text)
{
    // The byte count includes the terminating NUL: "Zelkor" has 6 characters and is stored as 7
    // bytes.
    return {id, kPropertyTypeAscii, QByteArray(text, static_cast<int>(qstrlen(text)) + 1)};
}

// A stamp with soft edges and a see-through band, so that blending shows.
QImage SoftStamp(int w, int h)
{
    // Starting fully transparent matters: outside the ellipse the stamp must stay see-through so
    // that only its own pixels blend over the canvas.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 40, 20));
    // Inset by 2.5 with antialiasing, so the rim fades over partial pixels instead of ending on a
    // hard edge.
    painter.drawEllipse(QRectF(2.5, 2.5, w - 5, h - 5));
    // fillRect blends this alpha 120 band over the ellipse. For 120 x 90 it covers rows 30 to 51
    // across the full width, including the transparent corners.
    painter.fillRect(QRect(0, h / 3, w, h / 4), QColor(20, 60, 240, 120));
    return image;
}

// A frame smaller than the canvas: an opaque edge, a half see-through band, an empty middle.
QImage BandFrame(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(250, 210, 0));
    QPainter painter(&image);
    // Source mode makes each fill replace what is under it rather than blend. Without it the green
    // band would mix with the yellow, and the transparent fill would leave the band in place
    // instead of emptying the middle.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // For 320 x 240 the yellow edge is 8 pixels wide, the band runs from 8 to 20 pixels in, and
    // everything from 20 pixels in is empty.
    painter.fillRect(QRect(8, 8, w - 16, h - 16), QColor(0, 160, 80, 100));
    painter.fillRect(QRect(20, 20, w - 40, h - 40), Qt::transparent);
    return image;
}

// What the window shows when everything is composed anew at its size: the
// canvas, each stamp and the frame scaled on their own (each stamp's edges
// rounded to the window's pixels), then laid over each other.
QImage FullPaint(PhotoView& photo)
{
    const QSize view = photo.size();
    const QImage& canvas = photo.Image();
    // Separate factors for each axis: a 400 x 300 canvas in the 640 x 480 window gives 1.6 on
    // both, an 800 x 600 canvas gives 0.8.
    const double sx = double(view.width()) / canvas.width(), sy = double(view.height()) / canvas.height();
    QImage image(view, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target image starts uninitialised, so the canvas is copied over it in Source mode,
    // replacing every pixel whatever the canvas alpha; blending starts only with the stamps.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(image.rect(), canvas);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Placed stamps go in index order, then the stamp being dragged in, if any, so it lies on top.
    std::vector<const Stamp*> stamps;
    for (int i = 0; i < photo.StampCount(); ++i)
        stamps.push_back(photo.StampAt(i));
    if (photo.NewStamp())
        stamps.push_back(photo.NewStamp());
    for (const Stamp* stamp : stamps) {
        const QRect shown = stamp->ShownRect();
        // Both corners are rounded to window pixels and the size is their difference, so
        // neighbouring edges meet without gaps. A stamp spanning 150 to 269 at 1.6 starts at 240
        // and ends at 432, so it is 192 wide.
        const QPoint topLeft(qRound(shown.left() * sx), qRound(shown.top() * sy));
        const QPoint end(qRound((shown.right() + 1) * sx), qRound((shown.bottom() + 1) * sy));
        const QSize size(end.x() - topLeft.x(), end.y() - topLeft.y());
        // A stamp that rounds to no pixels is left out, since there is nothing to scale it to.
        if (!size.isEmpty())
            painter.drawImage(topLeft, stamp->ShownPicture().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // The frame is scaled into its own transparent layer at the window's size and only then laid
    // over, so it is scaled on its own and not blended as it is scaled.
    if (!photo.Frame().isNull()) {
        QImage frame(view, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter framePainter(&frame);
        framePainter.setRenderHint(QPainter::SmoothPixmapTransform);
        framePainter.drawImage(frame.rect(), photo.Frame());
        framePainter.end();
        painter.drawImage(0, 0, frame);
    }
    painter.end();
    // Converted to the same format as the screen grab, so MaxDifference compares like with like.
    return image.convertToFormat(QImage::Format_RGB32);
}

// What is on screen now where the photo window lies, after the pending paints.
QImage OnScreen(PhotoView& photo)
{
    // Lets the paint events already queued run before the screen is read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget* top = photo.window();
    // grabWindow takes coordinates inside the top-level window, so the photo window's origin is
    // mapped into it first.
    const QPoint at = photo.mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), photo.width(), photo.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour channel, and where it is.
int MaxDifference(const QImage& a, const QImage& b, QPoint* where)
{
    // Images of different sizes start at 255, above any tolerance, and then only their overlap is
    // compared. `where` is written only when a larger difference turns up, so identical images
    // leave it as the caller had it.
    int most = a.size() == b.size() ? 0 : 255;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > most) {
                most = d;
                *where = QPoint(x, y);
            }
        }
    return most;
}

// Records the paints a widget receives and the area each covers.
class PaintLog : public QObject {
public:
    // The filter is installed for the whole life of the log, so it sees every event sent to the
    // widget from then on.
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion area;

protected:
    // Counts each paint and adds its region to the union in `area`. Returning false lets the
    // widget paint as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            area |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

// Each test gets a fresh 640 x 480 photo window in an 800 x 600 parent and a fresh temporary
// folder, both made in init and dropped in cleanup.
class TestPhotoView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOntoCanvas_data();
    void opensOntoCanvas();
    void failedOpenKeepsEdit();
    void paintsBackgroundThenThePhoto();
    void cameraTags_data();
    void cameraTags();
    void photoOnItsSideSavesUpright();
    void saveWarnsOnceForNewSize();
    void tickedWarningWritesMarker();
    void markerFile_data();
    void markerFile();
    void copyPixelsInPlace();
    void clientToImage();
    void resetRestoresOriginal();
    void screenShowsTheComposition_data();
    void screenShowsTheComposition();
    void stampDragRepaintsOnlyTheStamp();

private:
    // With no format given, QImage picks one from the file's suffix.
    QString Write(const QImage& image, const QString& name, const char* format = nullptr);
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Window> m_parent;
    PhotoView* m_photo = nullptr;  // owned by m_parent
};

void TestPhotoView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The application folder is the temporary folder, so the disableResizeWarning marker is
    // written and read there.
    g_appFolder = m_dir->path() + u'/';
    m_parent = std::make_unique<Window>();
    m_parent->resize(800, 600);
    m_photo = new PhotoView(m_parent.get());
    m_photo->Create(PixelRect(0, 0, 640, 480), m_parent.get(), IDC_PHOTO_WND);
}

void TestPhotoView::cleanup()
{
    // The parent goes first, taking the photo window with it, and only then is the folder removed.
    m_parent.reset();
    m_dir.reset();
}

QString TestPhotoView::Write(const QImage& image, const QString& name, const char* format)
{
    const QString path = m_dir->filePath(name);
    if (!image.save(path, format))
        qWarning("could not write fixture %s", qPrintable(path));
    return path;
}

void TestPhotoView::opensOntoCanvas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("canvas");
    // The canvas is the photo's size when it is already 640 x 480. Smaller or odd-shaped photos
    // get a larger canvas: 1000 x 500 becomes 1000 x 750, 480 x 640 becomes 856 x 642. Both 2048 x
    // 1536 and 4000 x 3000 end up at 1600 x 1200.
    QTest::newRow("jpeg 640x480") << "a.jpg" << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("bmp portrait") << "b.bmp" << QSize(480, 640) << QSize(856, 642);
    QTest::newRow("png wide") << "c.png" << QSize(1000, 500) << QSize(1000, 750);
    QTest::newRow("jpeg 2048x1536") << "d.jpg" << QSize(2048, 1536) << QSize(1600, 1200);
    QTest::newRow("jpeg 4000x3000") << "e.jpg" << QSize(4000, 3000) << QSize(1600, 1200);
}

void TestPhotoView::opensOntoCanvas()
{
    QFETCH(QString, name);
    QFETCH(QSize, photo);
    QFETCH(QSize, canvas);
    const QString path = Write(SolidPhoto(photo.width(), photo.height(), QColor(30, 120, 200)), name);
    QVERIFY(m_photo->OpenPhoto(path));
    const QImage& image = m_photo->Image();
    QCOMPARE(image.size(), canvas);
    QCOMPARE(m_photo->Original().size(), canvas);
    // OrigWidth is the width of the file as read, not of the canvas.
    QCOMPARE(m_photo->OrigWidth(), photo.width());
    // The photo sits in the middle; bands left or above it stay white.
    const QColor middle = image.pixelColor(canvas.width() / 2, canvas.height() / 2);
    QVERIFY(qAbs(middle.red() - 30) < 8 && qAbs(middle.blue() - 200) < 8);
    // White side bands are checked only for photos that are not scaled down: with 4000 x 3000
    // there is no band to look for.
    if (canvas.width() > photo.width() && photo.width() <= 1600)
        QCOMPARE(image.pixel(0, canvas.height() / 2), qRgb(255, 255, 255));
    if (canvas.height() > photo.height() && photo.height() <= 1200)
        QCOMPARE(image.pixel(canvas.width() / 2, 0), qRgb(255, 255, 255));
}

void TestPhotoView::failedOpenKeepsEdit()
{
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(640, 480, Qt::red), "good.png")));
    // A fully transparent frame leaves the photo showing while still counting as a frame.
    const NamedPicture frame(SolidPhoto(640, 480, Qt::transparent), "frame.png");
    m_photo->SetToolMode(ToolKind::Frame);
    m_photo->SetFrame(&frame, FRAME_SET);
    const QImage before = m_photo->Image();

    QFile bad(m_dir->filePath("bad.jpg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // SVG text under a .jpg name: it must fail to open as a photo, just as the missing file does,
    // and neither may touch the canvas or drop the frame.
    bad.write("<svg xmlns='http://www.w3.org/2000/svg'/>");
    bad.close();
    QVERIFY(!m_photo->OpenPhoto(bad.fileName()));
    QVERIFY(!m_photo->OpenPhoto(m_dir->filePath("missing.jpg")));
    QCOMPARE(m_photo->Image(), before);
    QVERIFY(m_photo->HasFrame());
}

void TestPhotoView::paintsBackgroundThenThePhoto()
{
    // Before any photo is opened, the window shows only the background colour.
    const QImage empty = m_photo->grab().toImage();
    QCOMPARE(empty.pixel(10, 10), kPhotoBackground);
    QCOMPARE(empty.pixel(600, 400), kPhotoBackground);

    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(640, 480, Qt::green), "g.png")));
    const QImage shown = m_photo->grab().toImage();
    QCOMPARE(QColor(shown.pixel(320, 240)), QColor(Qt::green));
}

void TestPhotoView::cameraTags_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("kept");
    // The tags are kept only when both make and model match; a different model or make alone drops
    // them.
    QTest::newRow("our camera") << "Zelkor" << "Tumblo camera" << true;
    QTest::newRow("other make") << "Other" << "Tumblo camera" << false;
    QTest::newRow("other model") << "Zelkor" << "Tumblo" << false;
    QTest::newRow("no tags") << "" << "" << false;
}

void TestPhotoView::cameraTags()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(bool, kept);
    QImage photo = SolidPhoto(640, 480, Qt::yellow);
    // The "no tags" row writes neither tag.
    if (!make.isEmpty()) {
        SetPropertyItem(photo, Ascii(kPropertyMake, qPrintable(make)));
        SetPropertyItem(photo, Ascii(kPropertyModel, qPrintable(model)));
    }
    const QString path = m_dir->filePath("camera.jpg");
    QVERIFY(SaveJpeg(photo, path));
    QVERIFY(m_photo->OpenPhoto(path));
    QCOMPARE(m_photo->Document().MakeTag().has_value(), kept);

    ScopedDialogs dialogs;
    const QString saved = m_dir->filePath("saved.jpg");
    QVERIFY(m_photo->Save(saved));
    // Saving at the photo's own size shows no warning. The saved file has both maker items only
    // when they were kept on opening.
    QCOMPARE(dialogs->modalCount, 0);  // same size: no warning
    const QList<PropertyItem> items = ReadMakerItems(saved);
    QCOMPARE(items.size(), kept ? 2 : 0);
    QVERIFY(!m_photo->IsModified());
}

// A phone photo stored on its side opens and saves upright at its own size (so
// no size warning), keeps the camera's tags and carries no orientation.
void TestPhotoView::photoOnItsSideSavesUpright()
{
    // Without exiftool the orientation tag cannot be written or read back, so the test is skipped,
    // not failed.
    if (ExiftoolPath().isEmpty())
        QSKIP("exiftool is missing (Debian package libimage-exiftool-perl, installed by scripts/setup.sh)");
    const QString path = m_dir->filePath("turned.jpg");
    // Stored as 480 x 640 with orientation 6, it shows upright as 640 x 480. That is the canvas
    // size, so there is no padding and no size warning.
    const QString failure = WriteTaggedJpeg(QuarterPicture(480, 640), path,
                                            {"-Orientation#=6", "-Make=Zelkor", "-Model=Tumblo camera"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(m_photo->OpenPhoto(path));
    QCOMPARE(m_photo->Document().Canvas().size(), QSize(640, 480));
    QVERIFY(m_photo->Document().MakeTag().has_value());

    ScopedDialogs dialogs;
    const QString saved = m_dir->filePath("upright.jpg");
    QVERIFY(m_photo->Save(saved));
    QCOMPARE(dialogs->modalCount, 0);
    // An empty result means no orientation tag is left in the saved file.
    QCOMPARE(ExiftoolOrientation(saved), QString());
    QCOMPARE(ReadMakerItems(saved).size(), 2);
    const QImage reopened = LoadImageFile(saved);
    QCOMPARE(reopened.size(), QSize(640, 480));
    // Turned right: the stored bottom left is now the top left, the stored top left the top right.
    QVERIFY(NearColour(reopened.pixel(5, 5), QuarterColour(Corner::BottomLeft)));
    QVERIFY(NearColour(reopened.pixel(634, 5), QuarterColour(Corner::TopLeft)));
}

void TestPhotoView::saveWarnsOnceForNewSize()
{
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(480, 640, Qt::blue), "portrait.bmp")));
    ScopedDialogs dialogs;
    QString shown;
    // Records the warning's text and accepts it, as if OK were pressed.
    dialogs->onModal = [&](QDialog& dialog) {
        shown = static_cast<WarnDialog&>(dialog).MessageLabel()->text();
        return int(QDialog::Accepted);
    };
    QVERIFY(m_photo->Save(m_dir->filePath("one.jpg")));
    QCOMPARE(dialogs->modalCount, 1);
    // The message ends with the new canvas size.
    QVERIFY(shown.endsWith("(856x642)"));
    QVERIFY(m_photo->Save(m_dir->filePath("two.jpg")));
    // The second save at the same new size shows no further warning, and the file is still written
    // at 856 x 642.
    QCOMPARE(dialogs->modalCount, 1);
    QCOMPARE(QImage(m_dir->filePath("two.jpg")).size(), QSize(856, 642));
}

void TestPhotoView::tickedWarningWritesMarker()
{
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(480, 640, Qt::blue), "portrait.png")));
    ScopedDialogs dialogs;
    // Ticks the box and presses OK through the button itself, so the dialog's own result is
    // returned.
    dialogs->onModal = [](QDialog& dialog) {
        auto& warn = static_cast<WarnDialog&>(dialog);
        warn.CheckBox()->setChecked(true);
        QTest::mouseClick(warn.OkButton(), Qt::LeftButton);
        return dialog.result();
    };
    QVERIFY(m_photo->Save(m_dir->filePath("one.jpg")));
    QFile marker(g_appFolder + "disableResizeWarning");
    QVERIFY(marker.open(QIODevice::ReadOnly));
    // Exactly one byte, "D", is written as the marker.
    QCOMPARE(marker.readAll(), QByteArray("D"));
}

void TestPhotoView::markerFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("warnings");
    // Only the first byte counts: a leading "D" silences the warning whatever follows it, while a
    // lowercase "d" or an empty file still warns once.
    QTest::newRow("D silences") << QByteArray("D") << 0;
    QTest::newRow("D and more") << QByteArray("Dx\n") << 0;
    QTest::newRow("other byte") << QByteArray("d") << 1;
    QTest::newRow("empty") << QByteArray() << 1;
}

void TestPhotoView::markerFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, warnings);
    QFile marker(g_appFolder + "disableResizeWarning");
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write(content);
    marker.close();
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(480, 640, Qt::blue), "portrait.png")));
    ScopedDialogs dialogs;
    QVERIFY(m_photo->Save(m_dir->filePath("out.jpg")));
    QCOMPARE(dialogs->modalCount, warnings);
}

void TestPhotoView::copyPixelsInPlace()
{
    QImage dst = SolidPhoto(4, 3, Qt::white);
    const uchar* bits = dst.constBits();
    const QImage src = SolidPhoto(4, 3, QColor(10, 20, 30, 40));
    CopyOpaquePixels(dst, src);
    // Same size: the pixels are copied into dst's own buffer, not a new one, and the result is
    // fully opaque although the source alpha is 40.
    QCOMPARE(dst.constBits(), bits);
    QCOMPARE(qAlpha(dst.pixel(1, 1)), 255);

    QImage other = SolidPhoto(2, 2, Qt::white);
    CopyOpaquePixels(other, src);
    // A destination of another size takes on the source's size.
    QCOMPARE(other.size(), QSize(4, 3));

    QImage none;
    // A null destination stays null.
    CopyOpaquePixels(none, src);
    QVERIFY(none.isNull());
}

void TestPhotoView::clientToImage()
{
    // The 1000 x 500 photo gives a 1000 x 750 canvas; at 400 x 300 the factor is 2.5, and 399 maps
    // to 997.5 and 299 to 747.5. The expected 997 and 747 show that the fraction is dropped, not
    // rounded.
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(1000, 500, Qt::white), "w.png")));
    m_photo->resize(400, 300);
    QCOMPARE(m_photo->ClientToImage(PixelPoint(399, 299)), PixelPoint(997, 747));
    QCOMPARE(m_photo->ClientToImage(PixelPoint(0, 0)), PixelPoint(0, 0));
}

void TestPhotoView::resetRestoresOriginal()
{
    QVERIFY(m_photo->OpenPhoto(Write(SolidPhoto(640, 480, Qt::red), "r.png")));
    m_photo->SetToolMode(ToolKind::Frame);
    const NamedPicture frame(SolidPhoto(640, 480, QColor(0, 0, 255, 128)), "frame.png");
    m_photo->SetFrame(&frame, FRAME_SET);
    // Setting a half see-through blue frame counts as a change that can be reset, and it tints the
    // composed view.
    QVERIFY(m_photo->CanReset());
    QVERIFY(m_photo->IsModified());
    QVERIFY(m_photo->ComposeView().pixelColor(5, 5) != QColor(Qt::red));
    // Resetting drops the frame, so the composed corner is plain red again.
    m_photo->ResetEdits();
    QVERIFY(!m_photo->HasFrame());
    QVERIFY(!m_photo->CanReset());
    QCOMPARE(m_photo->ComposeView().pixelColor(5, 5), QColor(Qt::red));
}

void TestPhotoView::screenShowsTheComposition_data()
{
    QTest::addColumn<QSize>("canvas");
    // Canvas-to-window factors of 1, 0.8 and 1.6 exercise the paths without scaling, with
    // shrinking and with growing.
    QTest::newRow("canvas as large as the window") << QSize(640, 480);
    QTest::newRow("canvas larger than the window") << QSize(800, 600);
    QTest::newRow("canvas smaller than the window") << QSize(400, 300);
}

void TestPhotoView::screenShowsTheComposition()
{
    // The screen keeps and redraws parts of the composition; after every kind of
    // change it must still show what composing everything afresh shows, within
    // the rounding of premultiplied blending.
    QFETCH(QSize, canvas);
    // At most two levels per colour channel may differ between screen and fresh composition.
    constexpr int kTolerance = 2;
    PhotoScene scene;
    scene.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    PhotoView& photo = *scene.photo;
    QVERIFY(scene.Open(RampPicture(canvas.width(), canvas.height())));
    photo.SetToolMode(ToolKind::Stamp);
    const NamedPicture frame(BandFrame(320, 240), scene.m_dir.filePath("frame.png"));
    photo.SetFrame(&frame, FRAME_SET);
    const QString stampPath = scene.Write(SoftStamp(120, 90), QStringLiteral("data/stamp/S00.png"));
    for (const PixelPoint at : {PixelPoint(150, 200), PixelPoint(320, 240), PixelPoint(490, 280)})
        scene.DropStamp(stampPath, at);

    QPoint where;
    // Logs which step went wrong and where, so a failure shows the spot that disagrees.
    const auto check = [&](const char* stage) {
        const int difference = MaxDifference(OnScreen(photo), FullPaint(photo), &where);
        if (difference > kTolerance)
            qWarning("%s: %d levels off at (%d, %d)", stage, difference, where.x(), where.y());
        return difference <= kTolerance;
    };
    QVERIFY(check("stamps dropped"));

    // The middle stamp, with one below and one above it, dragged in steps.
    scene.Click(PixelPoint(260, 240));
    // The click 60 pixels left of the centre still lands on the stamp dropped at (320, 240), the
    // second one, index 1.
    QCOMPARE(photo.SelectedStamp(), 1);
    photo.RotateStamp(true);
    QVERIFY(check("turned"));
    // A new press selects the same stamp before the move drag, which carries that stamp.
    QTest::mousePress(&photo, Qt::LeftButton, {}, QPoint(260, 240));
    QCOMPARE(photo.SelectedStamp(), 1);
    const auto drag = MakeStampDragData(STAMP_DRAG_MOVE, const_cast<Stamp*>(photo.StampAt(1)));
    QVERIFY(SendDragEnter(photo, drag.get(), QPoint(260, 240)));
    // Steps right, up, back down and left, ending with a two-pixel step, so both large and tiny
    // repaints are checked.
    for (const PixelPoint to : {PixelPoint(310, 236), PixelPoint(340, 220), PixelPoint(250, 300), PixelPoint(252, 301)}) {
        QVERIFY(SendDragMove(photo, drag.get(), to.ToQt()));
        QVERIFY(check("dragged"));
    }
    // A move drag ends with its drop refused, as in MoveStamp.
    QVERIFY(!SendDrop(photo, drag.get(), QPoint(252, 301)));
    QTest::mouseRelease(&photo, Qt::LeftButton, {}, QPoint(252, 301));

    photo.SetStampScale(70, 0);
    QVERIFY(check("growing"));
    photo.SetStampScale(40, 1);
    photo.FlipStamp(FLIP_HORIZONTAL);
    QVERIFY(check("shrunk and mirrored"));
    // Two undos step back through the last recorded edits, and the screen must follow.
    photo.Undo();
    photo.Undo();
    QVERIFY(check("undone"));

    // A new stamp passing over the photo and leaving it again.
    Stamp passing(LoadImageFile(stampPath), kStampDefaultScale, 640);
    // Held by its centre, as DropStamp does.
    passing.SetHotspotFraction(0.5, 0.5);
    const auto fresh = MakeStampDragData(STAMP_DRAG_NEW, &passing);
    QVERIFY(SendDragEnter(photo, fresh.get(), QPoint(100, 100)));
    QVERIFY(SendDragMove(photo, fresh.get(), QPoint(150, 120)));
    QVERIFY(check("new stamp over the photo"));
    // After leaving, the passing stamp must vanish from the screen, leaving the placed stamps and
    // frame as they were.
    SendDragLeave(photo);
    QVERIFY(check("new stamp gone"));

    photo.DeleteSelectedStamp();
    // With the selected stamp deleted and the frame erased, stale pixels of either would show as a
    // difference.
    photo.SetFrame(nullptr, FRAME_ERASED);
    QVERIFY(check("stamp and frame removed"));
}

void TestPhotoView::stampDragRepaintsOnlyTheStamp()
{
    PhotoScene scene;
    scene.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
    PhotoView& photo = *scene.photo;
    QVERIFY(scene.Open(RampPicture(640, 480)));
    photo.SetToolMode(ToolKind::Stamp);
    const QString stampPath = scene.Write(SoftStamp(120, 90), QStringLiteral("data/stamp/S00.png"));
    scene.DropStamp(stampPath, PixelPoint(200, 200));
    QTest::mousePress(&photo, Qt::LeftButton, {}, QPoint(200, 200));
    const auto drag = MakeStampDragData(STAMP_DRAG_MOVE, const_cast<Stamp*>(photo.StampAt(0)));
    QVERIFY(SendDragEnter(photo, drag.get(), QPoint(200, 200)));
    // Flushes the paints from the drop and drag start before the logs exist, so only the move's
    // paint is counted.
    OnScreen(photo);

    PaintLog photoPaints(&photo);
    PaintLog parentPaints(&scene.parent);
    // A move of (10, 4) must come as one paint covering the stamp's old and new places, and must
    // not reach the far lower right corner.
    QVERIFY(SendDragMove(photo, drag.get(), QPoint(210, 204)));
    OnScreen(photo);
    QCOMPARE(photoPaints.count, 1);
    // Where the stamp was and is, and nothing far from it.
    QVERIFY(photoPaints.area.contains(QRect(150, 160, 110, 80)));
    QVERIFY(!photoPaints.area.intersects(QRect(440, 340, 200, 140)));
    // The photo window covers what lies below it: nothing else is painted.
    QCOMPARE(parentPaints.count, 0);
}

// Runs the slots in declaration order, each between init and cleanup.
QTEST_MAIN(TestPhotoView)
#include "tst_photoview.moc"
