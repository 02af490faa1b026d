// One loop of each animation for an animated picture file: its length, its size,
// where it joins, and the file it makes over a photo.
#include "tools/AnimationPlayer.h"

#include <QtTest>

#include "common/Pictures.h"

Q_DECLARE_METATYPE(AnimationKind)

class TestAnimationLoop : public QObject {
    Q_OBJECT
private slots:
    void sizeFollowsTheView_data();
    void sizeFollowsTheView();
    void loopJoinsAndRepeats_data();
    void loopJoinsAndRepeats();
    void fileStaysSmall_data();
    void fileStaysSmall();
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
    // The wave's whole period, the sphere's one turn; the others four seconds.
    QTest::newRow("wave") << AnimationKind::Wave << 48 << true;
    QTest::newRow("bounce") << AnimationKind::Bounce << 100 << false;
    QTest::newRow("sphere") << AnimationKind::Sphere << 20 << true;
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

void TestAnimationLoop::fileStaysSmall_data()
{
    loopJoinsAndRepeats_data();
}

// Four seconds at the largest size over a photo-like picture fit in 8 MB.
void TestAnimationLoop::fileStaysSmall()
{
    QFETCH(AnimationKind, kind);
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = (x * 7 + y * 13) % 5 - 2;
            const int detail = y > 600 ? ((x * 31 + y * 17) % 29) + 20 * ((x / 40 + y / 30) % 2) : 0;
            photo.setPixel(x, y, qRgb(qBound(0, 60 + y / 8 + detail + grain, 255),
                                      qBound(0, 120 + y / 10 + detail + grain, 255), qBound(0, 200 + grain, 255)));
        }
    AnimationLoop loop(photo, int(kind), QSize(800, 600));
    const std::atomic<bool> cancel{false};
    const QByteArray gif = EncodeAnimatedGif(loop, AnimationLoop::kFileSettings, {}, cancel);
    QVERIFY(!gif.isEmpty());
    QVERIFY2(gif.size() <= 8000000, qPrintable(QString::number(gif.size())));
}

QTEST_MAIN(TestAnimationLoop)
#include "tst_animationloop.moc"
