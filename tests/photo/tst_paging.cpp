// The snapshot paging thread: the oldest snapshots beyond five go to numbered
// files and come back newest file first as undo takes from the list; reset
// empties the files too; seven distortions undo through the files; and the
// thread leaves promptly, joined, when the photo window goes.
#include "PhotoFixture.h"
#include "port/TempFolder.h"

#include <QFile>

namespace {

QImage Shade(int i)
{
    QImage image(64, 48, QImage::Format_RGB888);
    image.fill(QColor(i * 30, 255 - i * 30, 100));
    return image;
}

bool NearShade(const QImage& image, int i)
{
    const QColor c = image.pixelColor(32, 24);
    return qAbs(c.red() - i * 30) < 6 && qAbs(c.green() - (255 - i * 30)) < 6 && qAbs(c.blue() - 100) < 6;
}

} // namespace

class TestPaging : public QObject {
    Q_OBJECT

private slots:
    void init() { g_running = 1; }
    void cleanup()
    {
        g_running = 0;
        QCOMPARE(g_threadCount.load(), 0);
        RemoveTempFolder();
    }

    void oldestGoToFilesAndComeBackNewestFirst()
    {
        SnapshotList list;
        list.Start();
        for (int i = 1; i <= 7; ++i)
            list.Append(Shade(i), kMaxSnapshots);
        QTRY_COMPARE(list.FileCount(), 2);
        QCOMPARE(list.Count(), std::size_t(5));
        QVERIFY(QFile::exists(list.FilePath(1)));
        QVERIFY(QFile::exists(list.FilePath(2)));
        QVERIFY(list.FilePath(1).startsWith(TempFolderPath()));
        // Five in memory is where it rests.
        QTest::qWait(250);
        QCOMPARE(list.FileCount(), 2);

        for (int i = 7; i >= 1; --i) {
            QTRY_VERIFY(list.Count() > 0);
            const std::optional<QImage> newest = list.TakeNewest();
            QVERIFY(newest);
            QVERIFY2(NearShade(*newest, i), qPrintable(QStringLiteral("snapshot %1").arg(i)));
        }
        QCOMPARE(list.FileCount(), 0);
        QVERIFY(!QFile::exists(list.FilePath(1)));
        QVERIFY(!QFile::exists(list.FilePath(2)));
        list.Stop();
    }

    void clearEmptiesTheFilesToo()
    {
        SnapshotList list;
        list.Start();
        for (int i = 1; i <= 8; ++i)
            list.Append(Shade(i), kMaxSnapshots);
        QTRY_COMPARE(list.FileCount(), 3);
        const QString oldest = list.FilePath(1);
        list.Clear();
        QCOMPARE(list.Count(), std::size_t(0));
        QCOMPARE(list.FileCount(), 0);
        QVERIFY(!QFile::exists(oldest));
        // Nothing of the old photo comes back.
        QTest::qWait(250);
        QCOMPARE(list.Count(), std::size_t(0));
    }

    void sevenDistortionsUndoThroughTheFiles()
    {
        PhotoScene scene;
        QVERIFY(scene.Open(RampPicture(640, 480)));
        scene.photo->SetToolMode(ToolKind::Distortion);
        scene.photo->PickDistortion(8, 30);
        const QImage original = scene.photo->Image().copy();
        for (int i = 0; i < 7; ++i)
            scene.Click(PixelPoint(80 + 80 * i, 240));
        QTRY_COMPARE(scene.photo->Snapshots().FileCount(), 2);

        for (int left = 6; left >= 0; --left) {
            // Undo needs a snapshot in memory; the thread brings the paged ones back.
            QTRY_VERIFY(scene.photo->Snapshots().Count() > 0);
            scene.photo->Undo();
            QCOMPARE(scene.Records(), left);
        }
        // The two oldest went through JPEG files: close, not exact.
        const QImage restored = scene.photo->Image();
        int worst = 0;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 7)
                worst = std::max(worst, qAbs(qGreen(restored.pixel(x, y)) - qGreen(original.pixel(x, y))));
        QVERIFY2(worst < 16, qPrintable(QString::number(worst)));
    }

    // The photo window pages its undo snapshots and its redo snapshots, each on a thread.
    void photoWindowJoinsItsThreadWhenItGoes()
    {
        auto scene = std::make_unique<PhotoScene>();
        QVERIFY(scene->Open(RampPicture(640, 480)));
        scene->photo->SetToolMode(ToolKind::Distortion);
        scene->photo->PickDistortion(7, 50);
        for (int i = 0; i < 8; ++i)
            scene->Click(PixelPoint(60 + 70 * i, 200));
        QTRY_COMPARE(g_threadCount.load(), 2);
        scene.reset();
        QCOMPARE(g_threadCount.load(), 0);
    }

    void stopWorkerEndsTheThread()
    {
        PhotoScene scene;
        QTRY_COMPARE(g_threadCount.load(), 2);
        scene.photo->StopWorker();
        QCOMPARE(g_threadCount.load(), 0);
        QCOMPARE(g_running.load(), 0);
    }
};

QTEST_MAIN(TestPaging)
#include "tst_paging.moc"
