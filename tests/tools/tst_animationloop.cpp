// One loop of each animation for an animated picture file: its length, its size,
// where it joins, and the file it makes over a photo, read back by ImageMagick.
#include "tools/AnimationPlayer.h"
#include "common/ImageMagick.h"
#include "common/Pictures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(AnimationKind)

namespace {

// A landscape's smooth sky over a textured field.
QImage SkyPhoto()
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = (x * 7 + y * 13) % 5 - 2;
            const int detail = y > 600 ? ((x * 31 + y * 17) % 29) + 20 * ((x / 40 + y / 30) % 2) : 0;
            photo.setPixel(x, y, qRgb(qBound(0, 60 + y / 8 + detail + grain, 255),
                                      qBound(0, 120 + y / 10 + detail + grain, 255), qBound(0, 200 + grain, 255)));
        }
    return photo;
}

// The mean, over the pixels that moved since the frame before (all of them for
// the first frame), of the sum of the three channels' differences between the
// frame expected and the frame played.
double MovedDifference(const QImage& expected, const QImage& before, const uchar* played)
{
    long long sum = 0, moved = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const auto* old = before.isNull() ? nullptr : reinterpret_cast<const QRgb*>(before.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x, played += 3) {
            if (old && old[x] == row[x])
                continue;
            sum += std::abs(played[0] - qRed(row[x])) + std::abs(played[1] - qGreen(row[x]))
                   + std::abs(played[2] - qBlue(row[x]));
            ++moved;
        }
    }
    return moved ? double(sum) / moved : 0;
}

} // namespace

class TestAnimationLoop : public QObject {
    Q_OBJECT
private slots:
    void sizeFollowsTheView_data();
    void sizeFollowsTheView();
    void loopJoinsAndRepeats_data();
    void loopJoinsAndRepeats();
    void fileStaysWithinBudget_data();
    void fileStaysWithinBudget();
};

void TestAnimationLoop::sizeFollowsTheView_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("small view") << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("exactly the largest") << QSize(800, 600) << QSize(800, 600);
    QTest::newRow("large view") << QSize(1280, 960) << QSize(800, 600);
    QTest::newRow("wide view keeps its shape") << QSize(1000, 500) << QSize(800, 400);
    QTest::newRow("tall view keeps its shape") << QSize(700, 900) << QSize(466, 600);
}

void TestAnimationLoop::sizeFollowsTheView()
{
    QFETCH(QSize, view);
    QFETCH(QSize, frame);
    QCOMPARE(AnimationLoop::SizeFor(view), frame);
}

void TestAnimationLoop::loopJoinsAndRepeats_data()
{
    QTest::addColumn<AnimationKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("seamless");
    // The wave's whole period; the others four seconds, which the sphere fills with whole turns.
    QTest::newRow("wave") << AnimationKind::Wave << 48 << true;
    QTest::newRow("bounce") << AnimationKind::Bounce << 100 << false;
    QTest::newRow("sphere") << AnimationKind::Sphere << 100 << true;
    QTest::newRow("ripple") << AnimationKind::Ripple << 100 << false;
}

void TestAnimationLoop::loopJoinsAndRepeats()
{
    QFETCH(AnimationKind, kind);
    QFETCH(int, count);
    QFETCH(bool, seamless);
    const QSize size(800, 600);
    AnimationLoop loop(RampPicture(400, 300), int(kind), size);
    QCOMPARE(loop.Count(), count);
    QCOMPARE(loop.Size(), size);

    loop.Rewind();
    std::vector<QImage> frames;
    for (int i = 0; i <= count; ++i)
        frames.push_back(loop.Next().copy());
    QCOMPARE(frames[0].size(), size);
    QCOMPARE(frames[0].format(), QImage::Format_RGB32);
    // It moves all through the loop.
    QVERIFY(frames[count - 1] != frames[count - 2]);
    QVERIFY(frames[count / 2] != frames[0]);
    if (seamless)
        QCOMPARE(frames[count], frames[0]);

    // A second pass makes the same frames, drops of the ripple included.
    loop.Rewind();
    for (int i = 0; i < count; ++i) {
        const QImage again = loop.Next();
        if (i % 10 == 9)
            QVERIFY2(again == frames[i], qPrintable(QStringLiteral("frame %1").arg(i)));
    }
}

void TestAnimationLoop::fileStaysWithinBudget_data()
{
    QTest::addColumn<AnimationKind>("kind");
    QTest::addColumn<QImage>("photo");
    QTest::addColumn<double>("meanBound");
    QTest::addColumn<double>("frameBound");
    // Measured where the picture moved, as a still picture would pass anywhere
    // else. Over a smooth sky the file needs no loss: what differs is the
    // palette and the dither's pattern, under 16 in every frame. Over fine
    // detail everywhere the frames that change every pixel must give up some of
    // it. That photo differs by 54 from itself blurred with a radius of 3 pixels
    // (its grain and blobs gone, its colours and shapes kept) and by 48 with a
    // radius of 2: no frame may lose more than the first blur, nor the loop
    // more than the second. One that stopped moving after its first frames
    // differs by 70 and more. The sphere is the exception: its globe changes
    // every pixel in each of its hundred frames, twice the wave's, so each frame
    // has half the bytes and gives up more (measured: 66 at worst, 55 over the loop).
    const QImage sky = SkyPhoto(), detailed = DetailedPhoto();
    const std::pair<const char*, AnimationKind> kinds[] = {{"wave", AnimationKind::Wave},
                                                          {"bounce", AnimationKind::Bounce},
                                                          {"sphere", AnimationKind::Sphere},
                                                          {"ripple", AnimationKind::Ripple}};
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s over a sky", name) << kind << sky << 16.0 << 16.0;
        const bool sphere = kind == AnimationKind::Sphere;
        QTest::addRow("%s over fine detail", name) << kind << detailed << (sphere ? 56.0 : 48.0) << (sphere ? 68.0 : 54.0);
    }
}

// A loop at the largest size keeps within 8 MB over any photo, and still shows
// it moving.
void TestAnimationLoop::fileStaysWithinBudget()
{
    QFETCH(AnimationKind, kind);
    QFETCH(QImage, photo);
    QFETCH(double, meanBound);
    QFETCH(double, frameBound);
    const QSize size(800, 600);
    AnimationLoop loop(photo, int(kind), size);
    const std::atomic<bool> cancel{false};
    const QByteArray gif = EncodeAnimatedGif(loop, AnimationLoop::kFileSettings, {}, cancel);
    QVERIFY(!gif.isEmpty());
    QVERIFY2(gif.size() <= 8000000, qPrintable(QString::number(gif.size())));

    if (!HaveImageMagick())
        QSKIP("ImageMagick's convert is not installed to play the file");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("loop.gif"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    const QByteArray played = PlayedFrames(path);
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QCOMPARE(played.size(), frameBytes * loop.Count());
    loop.Rewind();
    double sum = 0;
    QImage before;
    for (int i = 0; i < loop.Count(); ++i) {
        const QImage expected = loop.Next().copy();
        const double mean =
            MovedDifference(expected, before, reinterpret_cast<const uchar*>(played.constData()) + i * frameBytes);
        QVERIFY2(mean <= frameBound, qPrintable(QStringLiteral("frame %1 differs by %2").arg(i).arg(mean)));
        before = expected;
        sum += mean;
    }
    QVERIFY2(sum / loop.Count() <= meanBound,
             qPrintable(QStringLiteral("the loop differs by %1").arg(sum / loop.Count())));
}

QTEST_MAIN(TestAnimationLoop)
#include "tst_animationloop.moc"
