// Undo and redo: the stack limit and the Undo button, each kind of record taking
// its edit back exactly (stamps in every change, frames through the frame
// panel, a distortion from its snapshot, the kaleidoscope from its fields),
// redo bringing each back again, and Reset undone with its history.
#include "PhotoFixture.h"
#include "widgets/FramePanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "effects/Kaleidoscope/KaleidoscopePattern.h"

namespace {

// The two drop points are 260 apart; the larger square of the second stamp reaches over kFirst's
// square, but kFirst itself lies outside it.
constexpr PixelPoint kFirst(200, 240);
constexpr PixelPoint kSecond(460, 240);

// What undo must bring back of a stamp.
struct StampState {
    PixelRect rect;
    int scale = 0;
    int angle = 0;
    int parity = 0;
    QImage display;
    // The defaulted comparison includes the rendered display, so two states match only when their
    // pixels match as well.
    bool operator==(const StampState&) const = default;
};

std::vector<StampState> StampsOf(const PhotoView& photo)
{
    std::vector<StampState> states;
    for (int i = 0; i < photo.StampCount(); ++i) {
        const Stamp& s = *photo.StampAt(i);
        states.push_back({s.GetRect(), s.GetScale(), s.GetAngle(), s.GetMirrorParity(), s.Display()});
    }
    return states;
}

QImage Solid(QColor colour)
{
    // The same size as the 640 x 480 canvas, so a frame made from it covers the whole photo.
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_scene = std::make_unique<PhotoScene>();
        QVERIFY(m_scene->Open(RampPicture(640, 480)));
        m_scene->photo->SetToolMode(ToolKind::Stamp);
        m_first = m_scene->Write(AsymmetricPicture(200, 100), QStringLiteral("data/stamp/S00.png"));
        m_second = m_scene->Write(AsymmetricPicture(80, 80), QStringLiteral("data/stamp/S01.png"));
    }
    void cleanup() { m_scene.reset(); }

    void stackKeepsTheNewestHundred()
    {
        PhotoScene& scene = *m_scene;
        // On an empty stack the button is off, and Undo does nothing.
        QVERIFY(!scene.undoButton.isEnabled());
        scene.photo->Undo();
        QCOMPARE(scene.Records(), 0);

        scene.DropStamp(m_first, kFirst);
        QVERIFY(scene.undoButton.isEnabled());
        for (int i = 0; i < 100; ++i)
            scene.photo->RotateStamp(true);
        // The drop plus 100 turns make 101 records, and only the newest 100 are kept.
        QCOMPARE(scene.Records(), 100);
        // The drop went first; the oldest turn left now starts from 0 degrees.
        QCOMPARE(scene.photo->UndoStack().front().m_operation, int(STAMP_CHANGED));
        // Each turn record keeps the angle from before the turn, so the oldest one left, the first
        // turn, holds 0.
        QCOMPARE(scene.photo->UndoStack().front().m_rotation, 0);
        // The last turn started after 99 turns of 15: 1485 mod 360 = 45.
        QCOMPARE(scene.photo->UndoStack().back().m_rotation, 99 * 15 % 360);

        for (int i = 0; i < 99; ++i)
            scene.photo->Undo();
        // After 99 undos one record is still left, so the button stays on until the last undo.
        QVERIFY(scene.undoButton.isEnabled());
        scene.photo->Undo();
        QVERIFY(!scene.undoButton.isEnabled());
        // Undoing all 100 turns brings the angle back to 0, even though the drop's record was
        // lost.
        QCOMPARE(scene.photo->StampAt(0)->GetAngle(), 0);
    }

    void stampChangesComeBackExactly_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"added", "deleted", "moved", "turned", "mirrored", "resized"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void stampChangesComeBackExactly()
    {
        QFETCH(QString, change);
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_first, kFirst);
        scene.DropStamp(m_second, kSecond);
        // The lower stamp mirrored and turned, so that undo has a transform to restore.
        scene.Click(kFirst);
        scene.photo->FlipStamp(FLIP_HORIZONTAL);
        scene.photo->RotateStamp(true);
        const std::vector<StampState> before = StampsOf(*scene.photo);
        const QStringList names = scene.photo->StampNames();
        // The count after the setup records, so that each change can be checked to add exactly one
        // record.
        const int records = scene.Records();

        if (change == "added") {
            scene.DropStamp(m_second, PixelPoint(320, 240));
        } else if (change == "deleted") {
            scene.photo->DeleteSelectedStamp();
        } else if (change == "moved") {
            scene.MoveStamp(kFirst, PixelPoint(150, 200));
        } else if (change == "turned") {
            scene.photo->RotateStamp(false);
        } else if (change == "mirrored") {
            scene.photo->FlipStamp(FLIP_VERTICAL);
        } else {
            scene.photo->SetStampScale(70, false);
            scene.photo->SetStampScale(80, true);
        }
        QCOMPARE(scene.Records(), records + 1);
        // Every change alters either some stamp's state or the list of names.
        QVERIFY(StampsOf(*scene.photo) != before || scene.photo->StampNames() != names);

        scene.photo->Undo();
        QCOMPARE(scene.Records(), records);
        QVERIFY(StampsOf(*scene.photo) == before);
        QCOMPARE(scene.photo->StampNames(), names);
        // After any undo nothing is selected, and the parent hides the stamp control.
        QCOMPARE(scene.photo->SelectedStamp(), -1);
        QCOMPARE(scene.parent.shown.back().show, false);
    }

    void restoredStampKeepsItsMirroring()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_first, kFirst);
        scene.photo->FlipStamp(FLIP_HORIZONTAL);
        scene.photo->RotateStamp(true);
        const std::vector<StampState> mirrored = StampsOf(*scene.photo);
        scene.photo->Undo();
        // Undoing the turn restores the stamp still mirrored.
        QCOMPARE(scene.photo->StampAt(0)->GetMirrorParity(), 1);
        // A later change of the restored stamp still records its mirroring.
        scene.Click(kFirst);
        scene.photo->RotateStamp(true);
        scene.photo->Undo();
        scene.Click(kFirst);
        scene.photo->RotateStamp(true);
        // The second turn on the restored stamp must give exactly the state the first one gave,
        // display pixels included.
        QVERIFY(StampsOf(*scene.photo) == mirrored);
    }

    void framesComeBackThroughTheirPanel()
    {
        PhotoScene& scene = *m_scene;
        const QString a = scene.Write(Solid(QColor(255, 0, 0, 128)), QStringLiteral("data/frame/B00.png"));
        const QString b = scene.Write(Solid(QColor(0, 0, 255, 128)), QStringLiteral("data/frame/B01.png"));
        // WritePanelButtons writes files that the panel's Create is expected to load.
        scene.WritePanelButtons();
        FramePanel frames;
        QVERIFY(frames.Create(PixelRect(650, 0, 790, 600), &scene.parent, IDC_FRAME_LIST));
        // The photo is given the frame panel so that undo can move the panel's selection back.
        scene.photo->SetPanels(&frames, nullptr);
        const NamedPicture frameA(LoadImageFile(a), a);
        const NamedPicture frameB(LoadImageFile(b), b);
        // The top left pixel of frame A, used to tell which frame is on the photo.
        const QRgb red = frameA.pixel(0, 0);

        scene.photo->SetToolMode(ToolKind::Frame);
        scene.photo->SetFrame(&frameA, FRAME_SET);
        QCOMPARE(scene.photo->UndoStack().back().m_operation, int(FRAME_SET));
        // A stamp between two frames: the replaced frame is still the one recorded.
        scene.photo->SetToolMode(ToolKind::Stamp);
        scene.DropStamp(m_first, kFirst);
        scene.photo->SetToolMode(ToolKind::Frame);
        scene.photo->SetFrame(&frameB, FRAME_SET);
        // The last frame record is from before the stamp was dropped, yet the new frame still
        // records as a replacement and keeps A's path.
        QCOMPARE(scene.photo->UndoStack().back().m_operation, int(FRAME_REPLACED));
        QCOMPARE(scene.photo->UndoStack().back().m_path, a);

        scene.photo->Undo();
        QCOMPARE(scene.photo->Frame().pixel(0, 0), red);
        QCOMPARE(frames.GetSelectedIndex(), 0);
        // The stamp's record and the first FRAME_SET are left.
        QCOMPARE(scene.Records(), 2);
        scene.photo->Undo();
        scene.photo->Undo();
        QVERIFY(!scene.photo->HasFrame());
        // The stamp's record and the first frame's record are undone, so no frame is left and the
        // panel shows no selection.
        QCOMPARE(frames.GetSelectedIndex(), -1);

        // Erased, then another picked: undo shows no frame, then the erased one.
        scene.photo->SetFrame(&frameA, FRAME_SET);
        scene.photo->SetFrame(nullptr, FRAME_ERASED);
        scene.photo->SetFrame(&frameB, FRAME_SET);
        scene.photo->Undo();
        // Undoing the second set returns to the erased state, which has no frame.
        QVERIFY(!scene.photo->HasFrame());
        scene.photo->Undo();
        QCOMPARE(scene.photo->Frame().pixel(0, 0), red);
    }

    void distortionComesBackFromItsSnapshot()
    {
        PhotoScene& scene = *m_scene;
        scene.photo->SetToolMode(ToolKind::Distortion);
        // The second argument is the strength; at 50 the distortion records a brush radius of 132,
        // as in brushRadiusFollowsStrength.
        scene.photo->PickDistortion(8, 50);
        // A deep copy, so that the distortion cannot change the reference image.
        const QImage before = scene.photo->Image().copy();
        scene.Click(PixelPoint(320, 240));
        QVERIFY(scene.photo->Image() != before);
        QCOMPARE(scene.photo->UndoStack().back().m_type, int(UNDO_DISTORTION));
        QCOMPARE(scene.photo->UndoStack().back().m_value, 132);
        scene.photo->Undo();
        // Undo copies the canvas back from the snapshot taken before the click.
        QCOMPARE(scene.photo->Image(), before);
        QCOMPARE(scene.Records(), 0);

        // With every snapshot away, the record waits.
        scene.Click(PixelPoint(320, 240));
        scene.photo->Snapshots().Clear();
        scene.photo->Undo();
        // With no snapshot to restore from, Undo leaves the record on the stack and changes
        // nothing.
        QCOMPARE(scene.Records(), 1);
    }

    // The brush radius a distortion records, on the 640 x 480 canvas.
    void brushRadiusFollowsStrength_data()
    {
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("radius");
        // The three rows lie on one line: 48 plus about 1.67 per strength step, 48 + 84 = 132 and
        // 48 + 167 = 215.
        QTest::newRow("weakest") << 0 << 48;
        QTest::newRow("middle") << 50 << 132;
        QTest::newRow("strongest") << 100 << 215;
    }

    void brushRadiusFollowsStrength()
    {
        QFETCH(int, strength);
        QFETCH(int, radius);
        PhotoScene& scene = *m_scene;
        // The radii above are for a canvas 480 pixels tall, so this checks the height first.
        QCOMPARE(scene.photo->Image().height(), 480);
        scene.photo->SetToolMode(ToolKind::Distortion);
        scene.photo->PickDistortion(8, strength);
        scene.Click(PixelPoint(320, 240));
        QCOMPARE(scene.photo->UndoStack().back().m_value, radius);
    }

    void snapshotsBeyondTenAreThrownAway()
    {
        PhotoScene& scene = *m_scene;
        scene.photo->SetToolMode(ToolKind::Distortion);
        scene.photo->PickDistortion(9, 20);
        for (int i = 0; i < 11; ++i)
            scene.Click(PixelPoint(100 + 40 * i, 240));
        // Eleven clicks, but only the ten newest snapshots are kept.
        QCOMPARE(scene.photo->Snapshots().Count(), std::size_t(10));
        QCOMPARE(scene.Records(), 11);
        for (int i = 0; i < 11; ++i)
            scene.photo->Undo();
        // The oldest distortion has no snapshot, so its record stays; the photo is still changed
        // and can be reset.
        QCOMPARE(scene.Records(), 1);
        QVERIFY(scene.photo->CanReset());
    }

    void kaleidoscopeComesBackFromItsFields()
    {
        PhotoScene& scene = *m_scene;
        KaleidoscopePanel patterns;
        UseKaleidoscope(scene, patterns);
        // The kaleidoscope image before any pattern is rendered, for comparing after erase and
        // undo.
        const QImage plain = scene.photo->KaleidoscopeImage().copy();

        scene.photo->PickKaleidoscope(0, 50);
        // Picking a pattern does not render it; the click on the photo renders it.
        scene.Click(PixelPoint(200, 150));
        QVERIFY(scene.photo->IsKaleidoscopeRendered());
        const QImage rendered = scene.photo->KaleidoscopeImage().copy();
        QVERIFY(rendered != plain);

        // Another pattern re-renders in place; undo brings the first one back.
        scene.photo->PickKaleidoscope(5, 50);
        // Once a pattern is rendered, picking another one re-renders it and pushes a
        // KALEIDOSCOPE_CHANGED record.
        QCOMPARE(scene.photo->UndoStack().back().m_operation, int(KALEIDOSCOPE_CHANGED));
        QVERIFY(scene.photo->KaleidoscopeImage() != rendered);
        scene.photo->Undo();
        // Undo rebuilds the first rendering from the recorded fields, pixel for pixel.
        QCOMPARE(scene.photo->KaleidoscopeImage(), rendered);

        scene.photo->EraseKaleidoscope();
        QVERIFY(!scene.photo->IsKaleidoscopeRendered());
        QCOMPARE(scene.photo->KaleidoscopeImage(), plain);
        scene.photo->Undo();
        QVERIFY(scene.photo->IsKaleidoscopeRendered());
        QCOMPARE(scene.photo->KaleidoscopeImage(), rendered);

        // The last undo takes back the first render itself, which leaves the plain image and an
        // empty stack.
        scene.photo->Undo();
        QVERIFY(!scene.photo->IsKaleidoscopeRendered());
        QCOMPARE(scene.photo->KaleidoscopeImage(), plain);
        QCOMPARE(scene.Records(), 0);
    }

    void eachZoomStepOfAPatternIsUndone()
    {
        // A zoom button sends one final value per press, before the new size is applied.
        PhotoScene& scene = *m_scene;
        KaleidoscopePanel patterns;
        UseKaleidoscope(scene, patterns);
        scene.photo->PickKaleidoscope(0, 50);
        scene.Click(PixelPoint(200, 150));
        const QImage atFifty = scene.photo->KaleidoscopeImage().copy();
        // The final value is recorded while the pattern is still at 50, so the record holds the
        // size from before the step.
        scene.photo->TrackKaleidoscopeChange(60, true);
        scene.photo->PickKaleidoscope(0, 60);
        const QImage atSixty = scene.photo->KaleidoscopeImage().copy();
        QVERIFY(atSixty != atFifty);
        scene.photo->TrackKaleidoscopeChange(70, true);
        scene.photo->PickKaleidoscope(0, 70);
        // The render plus one record for each zoom press.
        QCOMPARE(scene.Records(), 3);

        scene.photo->Undo();
        QCOMPARE(scene.photo->KaleidoscopeImage(), atSixty);
        scene.photo->Undo();
        QCOMPARE(scene.photo->KaleidoscopeImage(), atFifty);
    }

    void editsPastTheRecordLimitStayResettableAndUnsaved()
    {
        // A pattern, then more pattern changes than the stack holds: undoing every
        // record left leaves the pattern on the photo.
        PhotoScene& scene = *m_scene;
        KaleidoscopePanel patterns;
        UseKaleidoscope(scene, patterns);
        scene.photo->PickKaleidoscope(0, 50);
        scene.Click(PixelPoint(200, 150));
        for (int i = 0; i < int(kMaxUndoRecords); ++i)
            scene.photo->PickKaleidoscope(i % 2 ? 0 : 5, 50);
        // The render and one more change were pushed off the stack, so undo can no longer reach
        // the unrendered photo.
        QCOMPARE(scene.Records(), int(kMaxUndoRecords));
        while (scene.photo->HasUndo())
            scene.photo->Undo();
        QVERIFY(scene.photo->IsKaleidoscopeRendered());
        QVERIFY(scene.photo->CanReset());
        QVERIFY(scene.photo->IsModified());

        // Reset clears what undo could not reach.
        scene.photo->ResetEdits();
        QVERIFY(!scene.photo->IsKaleidoscopeRendered());
        QVERIFY(!scene.photo->CanReset());
        QVERIFY(!scene.photo->IsModified());
    }

    void redoBringsBackWhatUndoTookAway_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"stamp added", "stamp deleted", "stamp moved", "stamp turned", "stamp mirrored",
                                   "stamp resized", "frame set", "frame replaced", "frame erased", "distortion",
                                   "pattern rendered", "pattern changed", "pattern erased"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void redoBringsBackWhatUndoTookAway()
    {
        QFETCH(QString, change);
        PhotoScene& scene = *m_scene;
        FramePanel frames;
        KaleidoscopePanel patterns;
        const QString a = scene.Write(Solid(QColor(255, 0, 0, 128)), QStringLiteral("data/frame/B00.png"));
        const QString b = scene.Write(Solid(QColor(0, 0, 255, 128)), QStringLiteral("data/frame/B01.png"));
        const NamedPicture frameA(LoadImageFile(a), a);
        const NamedPicture frameB(LoadImageFile(b), b);
        scene.WritePanelButtons();
        QVERIFY(frames.Create(PixelRect(650, 0, 790, 600), &scene.parent, IDC_FRAME_LIST));
        // Frames and a stamp are set up for every row, so each tuple compared below has the same
        // fields.
        scene.photo->SetPanels(&frames, nullptr);
        scene.DropStamp(m_first, kFirst);
        // Selects the stamp so that delete, turn, mirror and resize act on it.
        scene.Click(kFirst);

        if (change.startsWith("frame")) {
            scene.photo->SetToolMode(ToolKind::Frame);
            // As the panel does on a click: the frame is laid over the photo and marked.
            if (change != "frame set") {
                scene.photo->SetFrame(&frameA, FRAME_SET);
                frames.ShowSelected(0);
            }
        } else if (change == "distortion") {
            scene.photo->SetToolMode(ToolKind::Distortion);
            scene.photo->PickDistortion(8, 50);
        } else if (change.startsWith("pattern")) {
            UseKaleidoscope(scene, patterns);
            scene.photo->PickKaleidoscope(0, 50);
            // pattern rendered leaves the pattern picked but not yet rendered; its click is the
            // change under test.
            if (change != "pattern rendered")
                scene.Click(PixelPoint(200, 150));
        }
        // The distortion tool shows its preview over the canvas: the canvas itself is compared.
        const auto look = [&] {
            // Reading the tuple: the picture, every stamp's state, the names, the kaleidoscope's
            // state and image, and the panel's selection.
            return std::make_tuple(change == "distortion" ? scene.photo->Image().copy() : scene.photo->ComposeView(), StampsOf(*scene.photo), scene.photo->StampNames(),
                                   scene.photo->IsKaleidoscopeRendered(), scene.photo->KaleidoscopeImage(),
                                   frames.GetSelectedIndex());
        };
        const auto before = look();
        const int records = scene.Records();

        if (change == "stamp added")
            scene.DropStamp(m_second, PixelPoint(320, 240));
        else if (change == "stamp deleted")
            scene.photo->DeleteSelectedStamp();
        else if (change == "stamp moved")
            scene.MoveStamp(kFirst, PixelPoint(150, 200));
        else if (change == "stamp turned")
            scene.photo->RotateStamp(false);
        else if (change == "stamp mirrored")
            scene.photo->FlipStamp(FLIP_VERTICAL);
        else if (change == "stamp resized")
            scene.photo->SetStampScale(80, true);
        else if (change == "frame set")
            scene.photo->SetFrame(&frameA, FRAME_SET), frames.ShowSelected(0);
        else if (change == "frame replaced")
            scene.photo->SetFrame(&frameB, FRAME_SET), frames.ShowSelected(1);
        else if (change == "frame erased")
            frames.SelectIndex(-1), scene.photo->SetFrame(nullptr, FRAME_ERASED);
        else if (change == "distortion" || change == "pattern rendered")
            scene.Click(PixelPoint(320, 240));
        else if (change == "pattern changed")
            scene.photo->PickKaleidoscope(5, 50);
        else
            scene.photo->EraseKaleidoscope();
        const auto after = look();
        // Every row changes at least one field of the tuple.
        QVERIFY(after != before);
        QCOMPARE(scene.Records(), records + 1);
        // A new change leaves nothing to redo.
        QVERIFY(!scene.photo->HasRedo());

        // Two rounds, so that a redone change can be undone and redone again.
        for (int round = 0; round < 2; ++round) {
            scene.photo->Undo();
            QVERIFY(look() == before);
            QCOMPARE(scene.Records(), records);
            QVERIFY(scene.photo->HasRedo());
            scene.photo->Redo();
            QVERIFY(look() == after);
            QCOMPARE(scene.Records(), records + 1);
            QVERIFY(!scene.photo->HasRedo());
        }
    }

    void aNewChangeEndsRedo()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_first, kFirst);
        scene.DropStamp(m_second, kSecond);
        // Both drops undone: two redo steps are waiting.
        scene.photo->Undo();
        scene.photo->Undo();
        QVERIFY(scene.photo->HasRedo());
        scene.photo->Redo();
        QCOMPARE(scene.photo->StampCount(), 1);
        scene.DropStamp(m_second, PixelPoint(320, 240));
        // The new drop discards the second drop's redo step.
        QVERIFY(!scene.photo->HasRedo());
        scene.photo->Redo();
        QCOMPARE(scene.photo->StampCount(), 2);
        QCOMPARE(scene.photo->StampAt(1)->GetRect().Width(), StampsOf(*scene.photo)[1].rect.Width());
        // The first drop, brought back by redo, and the new one.
        QCOMPARE(scene.Records(), 2);
    }

    void resetIsUndoneWithItsHistory()
    {
        PhotoScene& scene = *m_scene;
        const QImage opened = scene.photo->ComposeView();
        const QString a = scene.Write(Solid(QColor(255, 0, 0, 128)), QStringLiteral("data/frame/B00.png"));
        const NamedPicture frameA(LoadImageFile(a), a);
        scene.DropStamp(m_first, kFirst);
        scene.photo->SetToolMode(ToolKind::Distortion);
        scene.photo->PickDistortion(8, 50);
        scene.Click(PixelPoint(320, 240));
        scene.photo->SetToolMode(ToolKind::Frame);
        scene.photo->SetFrame(&frameA, FRAME_SET);
        const QImage decorated = scene.photo->ComposeView();
        const int records = scene.Records();
        // One record each for the stamp, the distortion and the frame.
        QCOMPARE(records, 3);

        scene.photo->ResetEdits();
        QCOMPARE(scene.photo->ComposeView(), opened);
        QVERIFY(!scene.photo->CanReset());
        QVERIFY(!scene.photo->IsModified());
        // Reset clears the edits but pushes a record of its own, so undo stays available.
        QVERIFY(scene.photo->HasUndo());
        QVERIFY(scene.undoButton.isEnabled());

        // One undo brings the whole picture back, and its history with it.
        scene.photo->Undo();
        QCOMPARE(scene.photo->ComposeView(), decorated);
        // Undoing the reset puts back the three earlier records, not a fourth one.
        QCOMPARE(scene.Records(), records);
        QVERIFY(scene.photo->CanReset());
        QVERIFY(scene.photo->IsModified());
        for (int i = 0; i < records; ++i)
            scene.photo->Undo();
        QCOMPARE(scene.photo->ComposeView(), opened);

        // Redo walks forward through the history and the reset again.
        for (int i = 0; i < records; ++i)
            scene.photo->Redo();
        QCOMPARE(scene.photo->ComposeView(), decorated);
        // The redo step after the history is the reset itself.
        scene.photo->Redo();
        QCOMPARE(scene.photo->ComposeView(), opened);
        QVERIFY(!scene.photo->HasRedo());
        scene.photo->Undo();
        QCOMPARE(scene.photo->ComposeView(), decorated);

        // A reset, an edit after it, and both undone.
        scene.photo->ResetEdits();
        scene.photo->SetFrame(&frameA, FRAME_SET);
        scene.photo->Undo();
        QCOMPARE(scene.photo->ComposeView(), opened);
        scene.photo->Undo();
        // The frame after the reset is undone first, then the reset.
        QCOMPARE(scene.photo->ComposeView(), decorated);
    }

private:
    // Kaleidoscope shapes and masks in the data folder, the panel listing them,
    // and the photo window in the kaleidoscope tool.
    static void UseKaleidoscope(PhotoScene& scene, KaleidoscopePanel& patterns)
    {
        // Every shape name gets a white 40 x 40 file in both folders, which the panel is expected
        // to find when it is created.
        for (int type = 0; type < kKaleidoscopeShapeCount; ++type) {
            const QString name = KaleidoscopePattern::ShapeName(type);
            scene.Write(Solid(Qt::white).scaled(40, 40), QStringLiteral("data/systemRC/kaleido/") + name);
            scene.Write(Solid(Qt::white).scaled(40, 40), QStringLiteral("data/merge/") + name);
        }
        scene.WritePanelButtons();
        // QVERIFY returns only from this helper on failure, so the test that called it keeps
        // running with the panel not created.
        QVERIFY(patterns.Create(PixelRect(650, 0, 790, 600), &scene.parent, IDC_KALEIDOSCOPE_LIST));
        scene.photo->SetKaleidoscopeList(&patterns);
        scene.photo->SetToolMode(ToolKind::Kaleidoscope);
        // The panel is attached before the tool is switched and made active.
        scene.photo->SetKaleidoscopeActive(true);
    }

    std::unique_ptr<PhotoScene> m_scene;
    QString m_first;
    QString m_second;
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
