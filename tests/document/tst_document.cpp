// The document on its own, with no window: each kind of change is recorded,
// undone and redone, and the picture it composes follows.
#include "document/PhotoDocument.h"
#include "document/Stamp.h"
#include "image/Bitmaps.h"
#include "common/Pictures.h"
#include "port/AppGlobals.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a side-by-side ARGB picture filled with one colour. The stamp fixture uses alpha 200, and
// the ARGB32 format keeps that alpha.
QImage Square(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Fixture files are written once into a temporary folder by initTestCase and shared by every test,
// while each test builds its own PhotoDocument, so no document state carries from one test to the
// next.
class TestDocument : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_photo, m_stamp, m_frame, m_otherFrame;

    // RampPicture(640, 480) is written as the photo in initTestCase, so the canvas must come back
    // at exactly that size.
    void OpenPhoto(PhotoDocument& document)
    {
        QVERIFY(document.Open(m_photo));
        QCOMPARE(document.Canvas().size(), QSize(640, 480));
    }

    // The hotspot at (0.5, 0.5) makes MoveTo place the stamp's centre at `at`. The stamp is
    // appended at index StampCount(). The STAMP_ADDED record is built from fields read back after
    // insertion, since StampFields needs the stamp to exist at that index.
    void AddStamp(PhotoDocument& document, PixelPoint at)
    {
        auto stamp = std::make_unique<Stamp>(LoadImageFile(m_stamp), kStampDefaultScale, document.Canvas().width());
        stamp->SetHotspotFraction(0.5, 0.5);
        stamp->MoveTo(at.x, at.y);
        const int index = document.StampCount();
        document.InsertStamp(index, std::move(stamp), m_stamp);
        const PendingRecord fields = document.StampFields(index);
        document.Record(StampRecordOf(fields, STAMP_ADDED, fields.rect.TopLeft()));
    }

private slots:
    // The globals are set before any document is created. The second frame is the first mirrored
    // top to bottom, moving its 40-row yellow band to the bottom, so swapping frames changes the
    // composed picture.
    void initTestCase()
    {
        g_appFolder = QStringLiteral(ZP_APP_DIR);
        g_running = 1;
        QVERIFY(m_dir.isValid());
        m_photo = m_dir.filePath(QStringLiteral("photo.png"));
        m_stamp = m_dir.filePath(QStringLiteral("stamp.png"));
        m_frame = m_dir.filePath(QStringLiteral("frame.png"));
        QVERIFY(RampPicture(640, 480).save(m_photo));
        QVERIFY(Square(100, QColor(255, 0, 0, 200)).save(m_stamp));
        QImage frame(640, 480, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter(&frame).fillRect(0, 0, 640, 40, Qt::yellow);
        QVERIFY(frame.save(m_frame));
        m_otherFrame = m_dir.filePath(QStringLiteral("other.png"));
        QVERIFY(frame.mirrored(false, true).save(m_otherFrame));
    }

    // One row per kind of change the document can record; the test body picks its branch by this
    // name.
    void eachChangeIsUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"stamp added", "stamp deleted", "stamp changed", "frame set", "frame erased",
                                   "canvas replaced", "reset"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // Every row starts from a photo with one stamp and a frame, so deleting, changing or erasing
    // has something to act on. The picture and the history length are captured after this setup.
    void eachChangeIsUndoneAndRedone()
    {
        QFETCH(QString, change);
        PhotoDocument document;
        OpenPhoto(document);
        AddStamp(document, PixelPoint(200, 200));
        document.SetFrame(LoadImageFile(m_frame), m_frame);
        const QImage before = document.Compose();
        const std::size_t records = document.UndoStack().size();

        if (change == "stamp added") {
            AddStamp(document, PixelPoint(400, 300));
        } else if (change == "stamp deleted") {
            // The record is made before TakeStamp because StampFields(0) reads the stamp while it
            // is still in the document.
            document.Record(StampRecordOf(document.StampFields(0), STAMP_DELETED, PixelPoint()));
            document.TakeStamp(0);
        } else if (change == "stamp changed") {
            // Recording first captures the stamp's fields before the rotation alters them.
            document.Record(StampRecordOf(document.StampFields(0), STAMP_CHANGED, PixelPoint()));
            document.StampAt(0)->Rotate(45);
        } else if (change == "frame set" || change == "frame erased") {
            // The frame record carries the path of the frame in place before the change, m_frame,
            // for both operations.
            UndoRecord record;
            record.m_type = UNDO_FRAME;
            record.m_operation = change == "frame set" ? FRAME_REPLACED : FRAME_ERASED;
            record.m_path = m_frame;
            document.Record(record);
            if (change == "frame set")
                document.SetFrame(LoadImageFile(m_otherFrame), m_otherFrame);
            else
                document.RemoveFrame();
        } else if (change == "canvas replaced") {
            // A canvas change is recorded through RecordDistortion rather than Record; the
            // replacement is the ramp mirrored left to right, so it differs from the opened photo.
            UndoRecord record;
            record.m_type = UNDO_DISTORTION;
            record.m_operation = DISTORTION_APPLIED;
            document.RecordDistortion(record);
            document.ReplaceCanvas(RampPicture(640, 480).mirrored(true, false));
        } else {
            QVERIFY(document.CanReset());
            document.Reset();
            QVERIFY(!document.HasFrame());
            QVERIFY(!document.HasStamps());
        }
        const QImage after = document.Compose();
        // Every branch must alter the composed picture; otherwise the undo and redo comparisons
        // below would pass without proving anything.
        QVERIFY(after != before);
        // A reset takes the history with it into its own record.
        const std::size_t recordsAfter = change == "reset" ? 1 : records + 1;
        QCOMPARE(document.UndoStack().size(), recordsAfter);

        // Two rounds show that undo and redo can be repeated: undo restores the picture and the
        // record count and leaves a redo, and redo restores both and leaves none.
        for (int round = 0; round < 2; ++round) {
            document.Undo();
            QCOMPARE(document.Compose(), before);
            QCOMPARE(document.UndoStack().size(), records);
            QVERIFY(document.HasRedo());
            document.Redo();
            QCOMPARE(document.Compose(), after);
            QCOMPARE(document.UndoStack().size(), recordsAfter);
            QVERIFY(!document.HasRedo());
        }
    }

    // A text file named .png fails to open, and the stamp and undo history already in the document
    // survive the failure.
    void aFileThatIsNoPictureLeavesTheDocument()
    {
        PhotoDocument document;
        OpenPhoto(document);
        AddStamp(document, PixelPoint(100, 100));
        const QString text = m_dir.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(!document.Open(text));
        QCOMPARE(document.StampCount(), 1);
        QVERIFY(document.HasUndo());
    }

    // Opening a second picture clears stamps, history, the modified flag and the reset state. The
    // composed result is compared in RGB32 so that only colour, not alpha or format, must match
    // the ramp.
    void openingDropsEditsAndHistory()
    {
        PhotoDocument document;
        OpenPhoto(document);
        AddStamp(document, PixelPoint(100, 100));
        document.SetModified(true);
        OpenPhoto(document);
        QVERIFY(!document.HasStamps());
        QVERIFY(!document.HasUndo());
        QVERIFY(!document.IsModified());
        QVERIFY(!document.CanReset());
        QCOMPARE(document.Compose().convertToFormat(QImage::Format_RGB32), RampPicture(640, 480).convertToFormat(QImage::Format_RGB32));
    }
};

// QTEST_GUILESS_MAIN runs under a QCoreApplication, so the document is exercised with no GUI
// application object.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
