// The keys of the main window: each does what its button or the pointer does,
// with the same undo record, and only where that button could be pressed.
#include "app/MainWindow.h"
#include "common/DragEvents.h"
#include "common/ScriptedDialogs.h"
#include "document/Stamp.h"
#include "port/AppGlobals.h"
#include "widgets/StampDrag.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test gets a new temporary folder, scripted dialogs and a shown main window with a 640x480
// photo open and the stamp tool chosen, all made in init.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stampKeys_data();
    void stampKeys();
    void escapeLetsTheStampGo();
    void keysOnlyWhereTheirButtonWorks();
    void peekShowsThePhotoAsOpened_data();
    void peekShowsThePhotoAsOpened();
    void tooltipsNameTheKeys_data();
    void tooltipsNameTheKeys();

private:
    void DropStamp();
    // Index 0 is the stamp DropStamp places. The tests that call this have dropped it first.
    const Stamp& TheStamp() { return *m_window->Photo().StampAt(0); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

// Every key in these tests goes through the real window's key handling, so the window is shown and
// made active before the photo is opened with Ctrl+O.
void TestKeyboard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Points the program's folder at the temporary directory, with a trailing slash, so nothing
    // lands outside it.
    g_appFolder = m_dir->path() + u'/';
    m_dialogs = std::make_unique<ScopedDialogs>();
    m_window = std::make_unique<MainWindow>();
    m_window->SetUp(1920, 1080, 40);
    m_window->show();
    m_window->activateWindow();
    // Waits until the window is active before any key is sent to it.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString path = m_dir->filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(path));
    (*m_dialogs)->openAnswers.push_back(path);
    // The scripted open dialog answers with the path queued just above, so Ctrl+O opens photo.png
    // without a real dialog.
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!m_window->NoPhoto());
    // The stamp tool must be active for the stamp keys and buttons to apply.
    m_window->SelectTool(ToolKind::Stamp);
}

void TestKeyboard::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
    m_dir.reset();
}

// Places one red 120x80 stamp in the middle of the photo by going through the full drag sequence,
// as a pointer drag delivers it, and checks that it ends up selected.
void TestKeyboard::DropStamp()
{
    QImage red(120, 80, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Undo reads the stamp's picture again from its file.
    const QString path = m_dir->filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(path));
    // Undo reads the stamp's picture from this path, so the file is written and named before the
    // drop.
    m_window->Photo().SetCurrentItemPath(path);
    Stamp from(red, kStampDefaultScale, 640);
    // A new-stamp drag carrying the stamp, delivered to the view's centre as enter, move and drop
    // in that order.
    const std::unique_ptr<QMimeData> data = MakeStampDragData(STAMP_DRAG_NEW, &from);
    PhotoView& view = m_window->Photo();
    const QPoint middle = view.rect().center();
    QVERIFY(SendDragEnter(view, data.get(), middle));
    QVERIFY(SendDragMove(view, data.get(), middle));
    QVERIFY(SendDrop(view, data.get(), middle));
    // The stamp is selected after the drop, which the key tests need.
    QCOMPARE(view.SelectedStamp(), 0);
}

void TestKeyboard::stampKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("scaleStep");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("stamps");

    // Plain arrows move the stamp one pixel and Shift+arrows ten pixels. Plus and minus change
    // only the scale, in the given direction. Ctrl+Left and Ctrl+Right turn it by 15 degrees.
    // Delete and Backspace remove it, leaving no stamps.
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPoint(1, 0) << 0 << 0 << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << QPoint(0, -1) << 0 << 0 << 1;
    QTest::newRow("shift+left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << QPoint(-10, 0) << 0 << 0 << 1;
    QTest::newRow("shift+down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPoint(0, 10) << 0 << 0 << 1;
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << QPoint() << 1 << 0 << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << QPoint() << -1 << 0 << 1;
    // The angle column is the expected turn in degrees, signed: positive to the right.
    QTest::newRow("ctrl+right turns") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QPoint() << 0 << 15 << 1;
    QTest::newRow("ctrl+left turns") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QPoint() << 0 << -15 << 1;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << QPoint() << 0 << 0 << 0;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << QPoint() << 0 << 0 << 0;
}

// Sends one key to the dropped stamp, checks the change, undoes it with Ctrl+Z, then redoes it
// with Ctrl+Y.
void TestKeyboard::stampKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, moved);
    QFETCH(int, scaleStep);
    QFETCH(int, angle);
    QFETCH(int, stamps);

    DropStamp();
    const PixelRect rect = TheStamp().GetRect();
    const int scale = TheStamp().GetScale();
    const int angleBefore = TheStamp().GetAngle();
    PhotoView& view = m_window->Photo();

    // The key goes to the main window, not to the photo view, so the window must pass it on.
    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(view.StampCount(), stamps);
    // The row's effects are checked only while the stamp still exists: after Delete or Backspace
    // there is nothing to read.
    if (stamps) {
        if (!moved.isNull()) {
            PixelRect wanted = rect;
            wanted.OffsetRect(moved.x(), moved.y());
            QCOMPARE(TheStamp().GetRect(), wanted);
        }
        // Only the direction of the scale change is checked. A scaleStep of 0 makes both
        // comparisons expect false, so the scale must stay the same.
        QCOMPARE(TheStamp().GetScale() > scale, scaleStep > 0);
        QCOMPARE(TheStamp().GetScale() < scale, scaleStep < 0);
        // Both sides are taken modulo 360. A turn of -15 from 0 leaves the angle at 345: (345 - 0
        // + 360) % 360 = 345, and the expected side gives (-15 + 360) % 360 = 345.
        QCOMPARE((TheStamp().GetAngle() - angleBefore + 360) % 360, (angle + 360) % 360);
    }

    // One Ctrl+Z takes the key's change back, and Ctrl+Y makes it again.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    // One stamp again after undo, whether the key moved, scaled, turned or deleted it.
    QCOMPARE(view.StampCount(), 1);
    if (!moved.isNull())
        QCOMPARE(TheStamp().GetRect(), rect);
    QCOMPARE(TheStamp().GetScale(), scale);
    QCOMPARE(TheStamp().GetAngle(), angleBefore);
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
    // Redo brings back the key's result, so the delete rows end with no stamps again.
    QCOMPARE(view.StampCount(), stamps);
}

void TestKeyboard::escapeLetsTheStampGo()
{
    // Right after the drop the stamp is selected and its rotate button is shown.
    DropStamp();
    QVERIFY(m_window->Button(IDC_ROTATE_LEFT)->isVisible());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    // -1 stands for no selected stamp.
    QCOMPARE(m_window->Photo().SelectedStamp(), -1);
    QVERIFY(!m_window->Button(IDC_ROTATE_LEFT)->isVisible());
    // With nothing selected, the stamp keys change nothing.
    const PixelRect rect = TheStamp().GetRect();
    // Arrow and Delete with no selection must neither move nor remove the stamp.
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QTest::keyClick(m_window.get(), Qt::Key_Delete);
    QCOMPARE(m_window->Photo().StampCount(), 1);
    QCOMPARE(TheStamp().GetRect(), rect);
}

void TestKeyboard::keysOnlyWhereTheirButtonWorks()
{
    // The frame tool hides the stamp's buttons: their keys do nothing there.
    DropStamp();
    // Leaving the stamp tool hides the stamp buttons, so their keys must not turn or move the
    // stamp.
    m_window->SelectTool(ToolKind::Frame);
    const int angle = TheStamp().GetAngle();
    QTest::keyClick(m_window.get(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QCOMPARE(TheStamp().GetAngle(), angle);

    // Ctrl+S saves as the Save button does: the save dialog is asked.
    (*m_dialogs)->saveAnswers.push_back(m_dir->filePath(QStringLiteral("saved.jpg")));
    // The scripted save dialog returns the path queued above, and the key must lead to a written
    // file there.
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    // The file's existence shows the save ran all the way through.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("saved.jpg"))));
}

void TestKeyboard::peekShowsThePhotoAsOpened_data()
{
    QTest::addColumn<bool>("withSpace");
    QTest::newRow("space held") << true;
    QTest::newRow("right button held") << false;
}

void TestKeyboard::peekShowsThePhotoAsOpened()
{
    // The peek is held either by the space bar or by the right mouse button, pressed on the stamp.
    QFETCH(bool, withSpace);
    DropStamp();
    PhotoView& view = m_window->Photo();
    const QColor opened(Qt::darkCyan);
    const QPoint onStamp = view.rect().center();
    // grab renders the view to a pixmap, and the centre pixel shows the red stamp when not peeking
    // and the dark cyan photo when peeking.
    const auto shownAt = [&view](QPoint at) { return view.grab().toImage().pixelColor(at); };
    QCOMPARE(shownAt(onStamp), QColor(Qt::red));
    // The undo stack's size is noted so the test can show that peeking and the click below added
    // no record.
    const std::size_t records = view.Document().UndoStack().size();

    if (withSpace)
        QTest::keyPress(m_window.get(), Qt::Key_Space);
    else
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, onStamp);
    // Peeking starts on the press itself, before any release.
    QVERIFY(view.IsPeeking());
    QCOMPARE(shownAt(onStamp), opened);
    // A click while peeking changes nothing.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The click at (5, 5) while peeking leaves the stamp selected at index 0.
    QCOMPARE(view.SelectedStamp(), 0);

    if (withSpace)
        QTest::keyRelease(m_window.get(), Qt::Key_Space);
    else
        QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, onStamp);
    // Releasing the same key or button ends the peek.
    QVERIFY(!view.IsPeeking());
    QCOMPARE(shownAt(onStamp), QColor(Qt::red));
    // Peeking and the ignored click left the undo history as it was.
    QCOMPARE(view.Document().UndoStack().size(), records);
    QCOMPARE(view.StampCount(), 1);
}

void TestKeyboard::tooltipsNameTheKeys_data()
{
    QTest::addColumn<UINT>("button");
    QTest::addColumn<QString>("keys");
    // Each row names a button and text its tooltip must contain. The check is a substring match,
    // so the keys may stand anywhere in the tooltip.
    QTest::newRow("open") << UINT(IDC_OPEN) << QStringLiteral("(Ctrl+O)");
    QTest::newRow("save") << UINT(IDC_SAVE_AS) << QStringLiteral("(Ctrl+S)");
    QTest::newRow("help") << UINT(IDC_HELP) << QStringLiteral("(F1)");
    QTest::newRow("erase") << UINT(IDC_ERASE) << QStringLiteral("(Del, Backspace)");
    // This row has no parentheses, so it matches the keys wherever they appear in the undo
    // button's tooltip.
    QTest::newRow("undo") << UINT(IDC_UNDO) << QStringLiteral("Ctrl+Y, Ctrl+Shift+Z");
    QTest::newRow("bigger") << UINT(IDC_ZOOM_IN) << QStringLiteral("(+)");
    QTest::newRow("turn left") << UINT(IDC_ROTATE_LEFT) << QStringLiteral("(Ctrl+Left)");
}

void TestKeyboard::tooltipsNameTheKeys()
{
    QFETCH(UINT, button);
    QFETCH(QString, keys);
    // On failure the message shows the whole tooltip that was found.
    QVERIFY2(m_window->Button(button)->toolTip().contains(keys), qPrintable(m_window->Button(button)->toolTip()));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
