// The photo window's tools on the canvas: a lens click, the distortion preview
// against a whole computation, the animation frames.
#include "common/MouseMove.h"
#include "effects/Lens.h"
#include "widgets/PhotoView.h"
#include "port/AppGlobals.h"

#include <QCursor>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage Checkerboard(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, ((x / 16 + y / 16) % 2) ? qRgb(250, 80, 40) : qRgb(30, 90, 220));
    return image;
}

} // namespace

class TestPhotoTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lensClickChangesCanvasAndResetRestores();
    void distortionNeedsItsMode();
    void pickShowsThePreviewAtThePointer_data();
    void pickShowsThePreviewAtThePointer();
    void previewIsTheWholeDistortion_data();
    void previewIsTheWholeDistortion();
    void animationFrameFollowsWindowWidth_data();
    void animationFrameFollowsWindowWidth();
    void waveAnimates();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Window> m_parent;
    PhotoView* m_photo = nullptr;  // owned by m_parent
};

void TestPhotoTools::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    g_appFolder = m_dir->path() + u'/';
    m_parent = std::make_unique<Window>();
    m_parent->resize(1200, 900);
    // The pointer rests away from the window: only the moves a test sends reach it.
    m_parent->move(200, 200);
    QCursor::setPos(QPoint(100, 100));
    m_photo = new PhotoView(m_parent.get());
    m_photo->Create(PixelRect(0, 0, 640, 480), m_parent.get(), IDC_PHOTO_WND);
    m_parent->show();
    const QString path = m_dir->filePath("board.png");
    QVERIFY(Checkerboard(640, 480).save(path));
    QVERIFY(m_photo->OpenPhoto(path));
}

void TestPhotoTools::cleanup()
{
    m_parent.reset();
    m_dir.reset();
}

void TestPhotoTools::lensClickChangesCanvasAndResetRestores()
{
    const QImage before = m_photo->Image().copy();
    m_photo->SetToolMode(ToolKind::Distortion);
    m_photo->PickDistortion(8, 50);  // the magnifier
    QTest::mouseClick(m_photo, Qt::LeftButton, {}, QPoint(320, 240));
    QVERIFY(m_photo->IsModified());
    QVERIFY(m_photo->Image() != before);
    // Far from the click nothing moved.
    QCOMPARE(m_photo->Image().pixel(2, 2), before.pixel(2, 2));
    m_photo->ResetEdits();
    QCOMPARE(m_photo->Image(), before);
}

void TestPhotoTools::distortionNeedsItsMode()
{
    const QImage before = m_photo->Image().copy();
    m_photo->SetToolMode(ToolKind::Frame);
    m_photo->PickDistortion(8, 50);
    m_photo->SetToolMode(ToolKind::Distortion);
    QTest::mouseClick(m_photo, Qt::LeftButton, {}, QPoint(320, 240));
    QCOMPARE(m_photo->Image(), before);
    QVERIFY(!m_photo->IsModified());
}

void TestPhotoTools::pickShowsThePreviewAtThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on the photo") << QPoint(320, 240) << true;
    QTest::newRow("beside the photo") << QPoint(700, 240) << false;
}

void TestPhotoTools::pickShowsThePreviewAtThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, shown);
    const QImage before = m_photo->Image().copy();
    m_photo->SetToolMode(ToolKind::Distortion);
    const QImage plain = m_photo->grab().toImage();
    // The photo hears where the pointer is, or that it left.
    if (QRect(QPoint(0, 0), m_photo->size()).contains(pointer)) {
        MouseMove(*m_photo, pointer);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_photo, &leave);
    }
    m_photo->PickDistortion(8, 50);  // the magnifier, before the pointer moves again
    const QImage view = m_photo->grab().toImage();
    const QRect aroundCentre(300, 220, 40, 40);
    QCOMPARE(view.copy(aroundCentre) != plain.copy(aroundCentre), shown);
    // Only a preview: the photo itself is untouched.
    QCOMPARE(m_photo->Image(), before);
    QVERIFY(!m_photo->IsModified());
}

using LensFunction = void (*)(const std::uint32_t*, std::uint32_t*, int, int, int, int, int, float, int);
Q_DECLARE_METATYPE(LensFunction)

// A lens that samples through a table, run with a fresh one.
template <void (*Lens)(LensTable&, const std::uint32_t*, std::uint32_t*, int, int, int, int, int, float, int)>
void WithOwnTable(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
                  int radius, float k, int stride)
{
    LensTable table;
    Lens(table, source, destination, width, height, cx, cy, radius, k, stride);
}

void TestPhotoTools::previewIsTheWholeDistortion_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<LensFunction>("lens");
    QTest::addColumn<float>("factor");
    QTest::newRow("pinch") << 7 << LensFunction(&WithOwnTable<LensPinch>) << kPinchFactor;
    QTest::newRow("magnifier") << 8 << LensFunction(&LensMagnify) << kMagnifyFactor;
    QTest::newRow("bulge") << 9 << LensFunction(&WithOwnTable<LensBulge>) << kBulgeFactor;
    QTest::newRow("twirl") << 10 << LensFunction(&WithOwnTable<LensTwirl>) << kTwirlFactor;
}

// The preview redoes only the area it touches: after each move it must show what
// the lens applied to the whole canvas gives, on screen too.
void TestPhotoTools::previewIsTheWholeDistortion()
{
    QFETCH(int, item);
    QFETCH(LensFunction, lens);
    QFETCH(float, factor);
    m_photo->SetToolMode(ToolKind::Distortion);
    m_photo->PickDistortion(item, 50);
    const int radius = 132;  // at strength 50 on the 480-high canvas
    const QImage source = m_photo->Image().convertToFormat(QImage::Format_ARGB32);
    for (const QPoint at : {QPoint(320, 240), QPoint(335, 251), QPoint(12, 9), QPoint(633, 474), QPoint(300, 470)}) {
        QImage whole = source.copy();
        lens(reinterpret_cast<const std::uint32_t*>(source.constBits()), reinterpret_cast<std::uint32_t*>(whole.bits()),
             whole.width(), whole.height(), at.x(), at.y(), radius, factor, int(whole.bytesPerLine()));
        const QImage expected = whole.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_ARGB32);
        MouseMove(*m_photo, at);
        QTRY_VERIFY2(m_photo->ComposeView() == expected, qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
        // The window is the canvas's size: the screen shows the same pixels.
        QCOMPARE(m_photo->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(m_photo->Image().convertToFormat(QImage::Format_ARGB32), source);
}

void TestPhotoTools::animationFrameFollowsWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("small window") << 960 << QSize(640, 480);
    QTest::newRow("large window") << 961 << QSize(960, 720);
}

void TestPhotoTools::animationFrameFollowsWindowWidth()
{
    QFETCH(int, width);
    QFETCH(QSize, frame);
    m_photo->resize(width, width * 3 / 4);
    m_photo->SetToolMode(ToolKind::Animation);
    QCOMPARE(m_photo->AnimationFrame().size(), frame);
    // Crossing the width while playing switches the frame size.
    m_photo->resize(width == 960 ? 1200 : 800, 600);
    QCOMPARE(m_photo->AnimationFrame().size(), width == 960 ? QSize(960, 720) : QSize(640, 480));
}

void TestPhotoTools::waveAnimates()
{
    m_photo->SetToolMode(ToolKind::Animation);
    const QImage still = m_photo->AnimationFrame().copy();
    m_photo->PickAnimation(0);
    QCOMPARE(m_photo->PickedAnimation(), 0);
    QTRY_VERIFY(m_photo->AnimationFrame() != still);
    // Leaving the tool stops the timer and keeps the photo untouched.
    m_photo->SetToolMode(ToolKind::Frame);
    const QImage stopped = m_photo->AnimationFrame().copy();
    // Two beats longer than any frame period: a running animation would draw in them.
    QTimer beat;
    QSignalSpy beats(&beat, &QTimer::timeout);
    beat.start(60);
    QTRY_VERIFY(beats.size() >= 2);
    QCOMPARE(m_photo->AnimationFrame(), stopped);
    QVERIFY(!m_photo->IsModified());
}

QTEST_MAIN(TestPhotoTools)
#include "tst_phototools.moc"
