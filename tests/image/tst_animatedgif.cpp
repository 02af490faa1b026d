// Writing animated picture files, read back by ImageMagick as an independent reader.
#include "image/AnimatedGif.h"
#include "common/ImageMagick.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// A sequence drawn by a function of the frame's number.
class DrawnFrames final : public FrameSequence {
public:
    DrawnFrames(int count, QSize size, std::function<QRgb(int frame, int x, int y)> pixel)
        : m_count(count), m_size(size), m_pixel(std::move(pixel))
    {
    }
    int Count() const override { return m_count; }
    QSize Size() const override { return m_size; }
    void Rewind() override { m_next = 0; }
    // Next hands out frames in order from the position Rewind resets; Frame lets the test rebuild
    // any picture without moving that position.
    QImage Next() override { return Frame(m_next++); }

    QImage Frame(int index) const
    {
        QImage image(m_size, QImage::Format_RGB32);
        for (int y = 0; y < m_size.height(); ++y)
            for (int x = 0; x < m_size.width(); ++x)
                image.setPixel(x, y, m_pixel(index, x, y) | 0xFF000000u);
        return image;
    }

private:
    int m_count;
    QSize m_size;
    std::function<QRgb(int, int, int)> m_pixel;
    int m_next = 0;
};

// A sky-like ramp, which a poor palette would band.
QRgb Sky(int x, int y, QSize size)
{
    // Red and green rise down the image and blue rises to the right; all three stay within 80 to
    // 240.
    return qRgb(80 + 100 * y / size.height(), 130 + 80 * y / size.height(), 200 + 40 * x / size.width());
}

using PixelFunction = std::function<QRgb(int, int, int)>;

PixelFunction MovingSquare(QSize size)
{
    return [size](int frame, int x, int y) {
        // The square moves 7 pixels per frame and wraps by the width; near the right edge it is
        // cut off, not carried round. For 160 wide, frame 12 starts at x = 84.
        const int left = (frame * 7) % size.width();
        const bool inside = x >= left && x < left + size.width() / 5 && y >= size.height() / 3
                            && y < size.height() / 3 + size.height() / 4;
        return inside ? qRgb(220, 40, 30) : Sky(x, y, size);
    };
}

} // namespace

class TestAnimatedGif : public QObject {
    Q_OBJECT
private slots:
    void writesALoopViewersPlay_data();
    void writesALoopViewersPlay();
    void holdsThePictureWithinTheBudget();
    void cancelLeavesTheFolderAsItWas();
    void missingFolderIsReported();
};

void TestAnimatedGif::writesALoopViewersPlay_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<PixelFunction>("pixel");

    const QSize photo(160, 120), odd(37, 23);
    QTest::newRow("a square moves over a sky") << photo << 12 << MovingSquare(photo);
    QTest::newRow("nothing moves") << photo << 5 << PixelFunction([photo](int, int x, int y) { return Sky(x, y, photo); });
    QTest::newRow("every pixel changes") << photo << 6
                                         << PixelFunction([](int frame, int x, int y) {
                                                return qRgb((x + frame * 25) % 256, 100 + y / 2, 150);
                                            });
    // An odd size with a single frame covers both sides not dividing evenly and an animation
    // without motion.
    QTest::newRow("odd size, one frame") << odd << 1 << MovingSquare(odd);
}

void TestAnimatedGif::writesALoopViewersPlay()
{
    if (!HaveImageMagick())
        QSKIP("ImageMagick's identify and convert are not installed");
    QFETCH(QSize, size);
    QFETCH(int, count);
    QFETCH(PixelFunction, pixel);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wiggle.gif"));
    DrawnFrames frames(count, size, pixel);
    // It is never set, so the write must finish.
    const std::atomic<bool> cancel{false};
    // Progress comes from the writing threads, one after the other.
    int lastDone = 0, lastTotal = 0;
    bool forward = true;
    const GifResult result = WriteAnimatedGif(path, frames, GifSettings{}, [&](int done, int total) {
        // Progress must never go backwards or past the total, and the last call below must report
        // done equal to total.
        forward = forward && done >= lastDone && done <= total;
        lastDone = done;
        lastTotal = total;
    }, cancel);
    QCOMPARE(result.outcome, GifOutcome::Written);
    QVERIFY(forward);
    QCOMPARE(lastDone, lastTotal);

    // Every frame: 4 hundredths of a second, on a canvas of the frames' size.
    const QString frameLine = QStringLiteral("%1 %2 %3\n").arg(4).arg(size.width()).arg(size.height());
    // %T is each frame's delay in hundredths of a second, and %W %H its canvas, so a correct file
    // gives one identical line per frame.
    QCOMPARE(QString::fromLatin1(RunImageMagick(QStringLiteral("identify"), {QStringLiteral("-format"),
                                                                  QStringLiteral("%T %W %H\\n"), path})),
             frameLine.repeated(count));
    // An iteration count of 0 means the animation loops forever.
    QVERIFY(RunImageMagick(QStringLiteral("identify"), {QStringLiteral("-verbose"), path}).contains("Iterations: 0"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The GIF looping extension: "NETSCAPE2.0", then block size 3, sub-block 1 and a little-endian
    // loop count of 0. The length is given because the zero bytes would otherwise end the literal.
    QVERIFY(file.readAll().contains(QByteArray("NETSCAPE2.0\x03\x01\x00\x00", 15)));

    // Played frame by frame, each shows its own picture within the palette's reach.
    const QByteArray played = PlayedFrames(path);
    // PlayedFrames gives 3 bytes per pixel, RGB, frame after frame.
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QCOMPARE(played.size(), frameBytes * count);
    for (int i = 0; i < count; ++i) {
        const QImage expected = frames.Frame(i);
        const auto* got = reinterpret_cast<const uchar*>(played.constData() + i * frameBytes);
        long long sum = 0;
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x, got += 3) {
                const QRgb want = expected.pixel(x, y);
                // The error sums the absolute differences of the three channels, so it ranges from
                // 0 to 765.
                const int error = std::abs(got[0] - qRed(want)) + std::abs(got[1] - qGreen(want))
                                  + std::abs(got[2] - qBlue(want));
                sum += error;
                worst = std::max(worst, error);
            }
        }
        const double mean = double(sum) / (size.width() * size.height());
        // The mean bounds overall palette error, and the worst case catches a single badly mapped
        // pixel.
        QVERIFY2(mean < 24 && worst < 160, qPrintable(QStringLiteral("frame %1: mean error %2, worst %3")
                                                          .arg(i).arg(mean).arg(worst)));
    }
}

// Frames of colour noise, new every frame, cannot all fit in a small budget
// even at the coarsest step: the file keeps within it by holding its picture
// for the rest of the loop, and comes out the same from each run.
void TestAnimatedGif::holdsThePictureWithinTheBudget()
{
    if (!HaveImageMagick())
        QSKIP("ImageMagick's identify and convert are not installed");
    const QSize size(160, 120);
    constexpr int kCount = 12;
    constexpr qsizetype kBudget = 60000;
    DrawnFrames frames(kCount, size, [](int frame, int x, int y) {
        // Each pixel gets its own seed, so the noise is the same on every run: x < 160 < 1009 and
        // y * 1009 < 121080 < 1000003, so no two pixels share a seed.
        return QRgb(QRandomGenerator(quint32(frame * 1000003 + y * 1009 + x)).generate());
    });
    const std::atomic<bool> cancel{false};
    const GifSettings settings{4, kBudget};
    const QByteArray gif = EncodeAnimatedGif(frames, settings, {}, cancel);
    QVERIFY2(!gif.isEmpty() && gif.size() <= kBudget, qPrintable(QString::number(gif.size())));
    // A second encoding must give the same bytes.
    QCOMPARE(EncodeAnimatedGif(frames, settings, {}, cancel), gif);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("noise.gif"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    const QByteArray played = PlayedFrames(path);
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QCOMPARE(played.size(), frameBytes * kCount);
    // Every frame keeps its turn; the first ones move, the last ones hold.
    const auto shown = [&](int i) { return played.mid(i * frameBytes, frameBytes); };
    QVERIFY(shown(1) != shown(0));
    // The last two frames are identical because the picture is held for the rest of the loop.
    QCOMPARE(shown(kCount - 1), shown(kCount - 2));
}

void TestAnimatedGif::cancelLeavesTheFolderAsItWas()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wiggle.gif"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the picture from before");
    old.close();

    const QSize size(64, 48);
    DrawnFrames frames(40, size, MovingSquare(size));
    std::atomic<bool> cancel{false};
    // Cancelled half way through writing the frames.
    const GifResult result = WriteAnimatedGif(path, frames, GifSettings{}, [&](int done, int total) {
        // Cancels at three quarters of whatever total the progress reports.
        if (done >= total * 3 / 4)
            cancel = true;
    }, cancel);
    QCOMPARE(result.outcome, GifOutcome::Cancelled);
    // Nothing else may be left in the folder, hidden files included.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("wiggle.gif")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the picture from before"));
}

void TestAnimatedGif::missingFolderIsReported()
{
    QTemporaryDir folder;
    const QSize size(16, 16);
    DrawnFrames frames(3, size, MovingSquare(size));
    const std::atomic<bool> cancel{false};
    const GifResult result =
        WriteAnimatedGif(folder.filePath(QStringLiteral("gone/wiggle.gif")), frames, GifSettings{}, {}, cancel);
    QCOMPARE(result.outcome, GifOutcome::Failed);
    QCOMPARE(result.error, SaveError::FolderMissing);
}

// The tests only use QImage and files, so no GUI application is created.
QTEST_GUILESS_MAIN(TestAnimatedGif)
#include "tst_animatedgif.moc"
