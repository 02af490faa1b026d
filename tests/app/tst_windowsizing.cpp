// Sizing and moving the borderless main window with the pointer: one size for
// one pointer position, and presses on controls always reaching the controls.
#include "app/MainWindow.h"
#include "common/ScriptedDialogs.h"
#include "port/AppGlobals.h"
#include "port/Shell.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A pointer event at a screen position, delivered through the application as the
// platform would: to the widget under the pointer, or to the one holding the grab.
void SendMouse(QWidget& target, QEvent::Type type, QPoint global, Qt::MouseButtons held)
{
    // Move events carry no button of their own, only the held ones; press and release name the
    // left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, target.mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
}

// Presses at `from`, moves to `to` in `steps` motion events and releases.
void DragOn(QWidget& target, QPoint from, QPoint to, int steps)
{
    SendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        SendMouse(target, QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// init gives each test a fresh folder, scripted dialogs and a window set up with 1920, 1080 and
// 40; cleanup also clears the shell opener that one test replaces.
class TestWindowSizing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void edgeDragGivesOneSize_data();
    void edgeDragGivesOneSize();
    void slipOfAHandLeavesTheWindow_data();
    void slipOfAHandLeavesTheWindow();
    void pressOnControlAtTheEdge_data();
    void pressOnControlAtTheEdge();
    void designSizeGivesDesignUnits_data();
    void designSizeGivesDesignUnits();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_dlg;
};

void TestWindowSizing::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    g_appFolder = m_dir->path() + u'/';
    m_dialogs = std::make_unique<ScopedDialogs>();
    m_dlg = std::make_unique<MainWindow>();
    m_dlg->SetUp(1920, 1080, 40);
}

void TestWindowSizing::cleanup()
{
    m_dlg.reset();
    m_dialogs.reset();
    // pressOnControlAtTheEdge installs an opener that captures its locals by reference; clearing
    // it stops that opener from outliving the test.
    SetShellOpener(nullptr);
    m_dir.reset();
}

void TestWindowSizing::edgeDragGivesOneSize_data()
{
    QTest::addColumn<QSize>("start");
    QTest::addColumn<bool>("topEdge");
    QTest::addColumn<int>("steps");
    // Both sizes keep the 1934:1404 design proportions: 1042 * 1934 / 1404 is 1435.3, and 833 *
    // 1934 / 1404 is 1147.4.
    const QSize full(1435, 1042);
    const QSize smaller(1147, 833);
    // Each drag uses one to four motion events, and the final size must not depend on how many
    // arrive.
    for (int steps = 1; steps <= 4; ++steps) {
        QTest::addRow("bottom, smaller, %d events", steps) << smaller << false << steps;
        QTest::addRow("top, smaller, %d events", steps) << smaller << true << steps;
        QTest::addRow("bottom, full size, %d events", steps) << full << false << steps;
    }
}

void TestWindowSizing::edgeDragGivesOneSize()
{
    QFETCH(QSize, start);
    QFETCH(bool, topEdge);
    QFETCH(int, steps);
    m_dlg->setGeometry(QRect(QPoint(100, 20), start));
    const QRect before = m_dlg->geometry();
    QCOMPARE(before.size(), start);

    // Shrink by 30 pixels, from a part of the edge that no control covers.
    const int x = topEdge ? before.center().x() : before.right() - 20;
    const QPoint from = topEdge ? QPoint(x, before.top() + 1) : QPoint(x, before.bottom() - 1);
    const QPoint to = from + QPoint(0, topEdge ? 30 : -30);
    DragOn(*m_dlg, from, to, steps);

    const int height = start.height() - 30;
    // The width follows the new height at 1934:1404, rounded down: from full size, 1012 * 1934 /
    // 1404 gives 1394.
    const QSize expected(height * 1934 / 1404, height);
    QCOMPARE(m_dlg->size(), expected);
    // The edge opposite the dragged one stays where it was.
    if (topEdge)
        QCOMPARE(m_dlg->geometry().bottom(), before.bottom());
    else
        QCOMPARE(m_dlg->geometry().top(), before.top());
}

void TestWindowSizing::slipOfAHandLeavesTheWindow_data()
{
    QTest::addColumn<QPoint>("press");  // in the window
    QTest::newRow("top edge") << QPoint(700, 0);
    QTest::newRow("bottom edge") << QPoint(1400, 1040);
    QTest::newRow("top band") << QPoint(700, 30);
}

// Each point lies on the window with no child under it, and pressing there and moving one pixel
// must leave position and size exactly as they were.
void TestWindowSizing::slipOfAHandLeavesTheWindow()
{
    QFETCH(QPoint, press);
    const QRect before = m_dlg->geometry();
    // Shows that the press reaches the window itself rather than a control.
    QCOMPARE(m_dlg->childAt(press), nullptr);
    const QPoint global = m_dlg->mapToGlobal(press);
    DragOn(*m_dlg, global, global + QPoint(0, 1), 1);
    QCOMPARE(m_dlg->geometry(), before);
}

void TestWindowSizing::pressOnControlAtTheEdge_data()
{
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QPoint>("fraction");  // where in the button, in hundredths
    QTest::newRow("help, top pixel") << UINT(IDC_HELP) << QPoint(50, 0);
    QTest::newRow("help, top right corner") << UINT(IDC_HELP) << QPoint(99, 0);
    QTest::newRow("open, left pixel") << UINT(IDC_OPEN) << QPoint(0, 50);
}

void TestWindowSizing::pressOnControlAtTheEdge()
{
    QFETCH(UINT, id);
    QFETCH(QPoint, fraction);
    // An empty help.chm in the program folder gives the help button a file to open, and the shell
    // opener is replaced by a counter so the open is counted.
    QFile help(m_dir->filePath("help.chm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    int helpOpened = 0;
    SetShellOpener([&](const QString&) {
        ++helpOpened;
        return kShellOpened;
    });
    QWidget* button = m_dlg->Button(id);
    const QRect geometry = m_dlg->geometry();
    // Fractions apply to size - 1, so 0 is the first pixel and 99 about the last; for a
    // 42-pixel-wide button, 41 * 99 / 100 = 40.
    const QPoint local((button->width() - 1) * fraction.x() / 100, (button->height() - 1) * fraction.y() / 100);
    const QPoint global = button->mapToGlobal(local);
    // The point must hit the button itself, or the test would be pressing something else.
    QCOMPARE(m_dlg->childAt(m_dlg->mapFromGlobal(global)), button);

    // Sent to the button as the widget under the press; the window must not move or resize, and
    // the button's own action must run.
    DragOn(*button, global, global + QPoint(1, 1), 1);

    QCOMPARE(m_dlg->geometry(), geometry);
    // Help counts one shell open, while Open shows the scripted open dialog once, recorded as one
    // filter.
    if (id == IDC_HELP)
        QCOMPARE(helpOpened, 1);
    else
        QCOMPARE((*m_dialogs)->openFilters.size(), 1);
}

void TestWindowSizing::designSizeGivesDesignUnits_data()
{
    // 0 stands for the slider, which has no id.
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QRect>("rect");  // left, top, right, bottom
    // Turns the exclusive right and bottom into QRect's inclusive ones: close, from 1891 to 1932,
    // becomes a 41-pixel-wide rectangle ending at 1931.
    const auto row = [](const char* name, UINT id, int l, int t, int r, int b) {
        QTest::newRow(name) << id << QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    };
    row("close", IDC_CLOSE, 1891, 0, 1932, 41);
    row("minimise", IDC_MINIMIZE, 1805, 0, 1846, 41);
    row("open", IDC_OPEN, 0, 102, 144, 222);
    row("kaleidoscope", IDC_TOOL_KALEIDOSCOPE, 0, 1182, 144, 1302);
    row("photo", IDC_PHOTO_WND, 144, 102, 1744, 1302);
    row("panel", IDC_FRAME_LIST, 1743, 102, 1934, 1302);
    row("zoom out", IDC_ZOOM_OUT, 144, 1302, 262, 1402);
    row("slider", 0, 262, 1302, 572, 1402);
    row("zoom in", IDC_ZOOM_IN, 572, 1302, 690, 1402);
    row("rotate left", IDC_ROTATE_LEFT, 1272, 1302, 1390, 1402);
    row("mirror up and down", IDC_FLIP_UP, 1626, 1302, 1744, 1402);
}

// A screen of exactly the design size: every control lands on its design units.
void TestWindowSizing::designSizeGivesDesignUnits()
{
    QFETCH(UINT, id);
    QFETCH(QRect, rect);
    // Replaces init's window with one set up for a 1934 x 1404 screen and 0, where it fills that
    // screen at scale 1.
    m_dlg = std::make_unique<MainWindow>();
    m_dlg->SetUp(1934, 1404, 0);
    QCOMPARE(m_dlg->size(), QSize(1934, 1404));
    QCOMPARE(m_dlg->Scale(), 1.0);
    QWidget* control = m_dlg->Button(id);
    // Button(0) is still looked up but then replaced; the slider, photo and frame panel come from
    // their own accessors.
    if (id == 0)
        control = &m_dlg->Slider();
    else if (id == IDC_PHOTO_WND)
        control = &m_dlg->Photo();
    else if (id == IDC_FRAME_LIST)
        control = m_dlg->Panel(ToolKind::Frame);
    QCOMPARE(control->geometry(), rect);
}

QTEST_MAIN(TestWindowSizing)
#include "tst_windowsizing.moc"
