// The port layer: messages, timers, hover tracking, drag formats, the profile,
// the private temporary folder and surface copies.
#include "common/MouseMove.h"
#include "port/ClipFormats.h"
#include "port/Profile.h"
#include "port/Surface.h"
#include "port/TempFolder.h"
#include "port/ToolTips.h"
#include "port/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWnd : public Window {
public:
    std::vector<Message> received;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT && message != WM_SIZE && message != WM_CREATE)
            received.push_back({message, wParam, lParam});
        return message == WM_USER + 7 ? 42 : Window::WindowProc(message, wParam, lParam);
    }
    int Count(UINT id) const
    {
        return static_cast<int>(std::count_if(received.begin(), received.end(), [id](const Message& m) { return m.id == id; }));
    }
};

} // namespace

class TestPort : public QObject {
    Q_OBJECT
private slots:
    void sendIsSynchronousPostIsQueued();
    void commandReachesParentWithId();
    void timerRestartsAndStops();
    void hoverAfterRestThenLeave();
    void lParamPoints_data();
    void lParamPoints();
    void clipboardFormats();
    void profileFile();
    void tempFolderIsPrivateAndStaleOnesGo();
    void surfaceCopiesReplacePixels();
    void toolTipDelay();
};

void TestPort::sendIsSynchronousPostIsQueued()
{
    RecordingWnd wnd;
    QCOMPARE(wnd.SendMessage(WM_USER + 7, 1, 2), LRESULT(42));
    QCOMPARE(wnd.Count(WM_USER + 7), 1);
    wnd.PostMessage(WM_USER + 8, 3, 4);
    QCOMPARE(wnd.Count(WM_USER + 8), 0);
    QCoreApplication::processEvents();
    QCOMPARE(wnd.Count(WM_USER + 8), 1);
    QCOMPARE(wnd.received.back().wParam, WPARAM(3));

    // A message posted to a window that is gone is dropped.
    auto gone = std::make_unique<RecordingWnd>();
    gone->PostMessage(WM_USER + 8);
    gone.reset();
    QCoreApplication::processEvents();
}

void TestPort::commandReachesParentWithId()
{
    RecordingWnd parent;
    auto* child = new Window(&parent);  // owned by parent
    child->Create(PixelRect(0, 0, 10, 10), &parent, IDC_OPEN);
    child->NotifyParentCommand();
    QCOMPARE(parent.Count(WM_COMMAND), 1);
    QCOMPARE(LoWord(parent.received.back().wParam), UINT(IDC_OPEN));
    QCOMPARE(HiWord(parent.received.back().wParam), BN_CLICKED);
    QCOMPARE(parent.received.back().lParam, reinterpret_cast<LPARAM>(child));
}

void TestPort::timerRestartsAndStops()
{
    RecordingWnd wnd;
    wnd.SetTimer(TIMER_SLIDER_DRAG, 20);
    wnd.SetTimer(TIMER_SLIDER_DRAG, 20);  // one timer per id
    QVERIFY(wnd.HasTimer(TIMER_SLIDER_DRAG));
    QTRY_VERIFY(wnd.Count(WM_TIMER) >= 2);
    QCOMPARE(wnd.received.back().wParam, WPARAM(TIMER_SLIDER_DRAG));
    wnd.KillTimer(TIMER_SLIDER_DRAG);
    QVERIFY(!wnd.HasTimer(TIMER_SLIDER_DRAG));
    const auto ticksOf = [&wnd](UINT id) {
        return std::count_if(wnd.received.begin(), wnd.received.end(),
                             [id](const Message& m) { return m.id == WM_TIMER && m.wParam == id; });
    };
    const auto ticks = ticksOf(TIMER_SLIDER_DRAG);
    // Another id of the same period goes on: after two of its ticks the stopped one had its turns.
    wnd.SetTimer(TIMER_BOX_LEAVE, 20);
    QTRY_VERIFY(ticksOf(TIMER_BOX_LEAVE) >= 2);
    QCOMPARE(ticksOf(TIMER_SLIDER_DRAG), ticks);
}

void TestPort::hoverAfterRestThenLeave()
{
    RecordingWnd wnd;
    wnd.resize(50, 50);
    wnd.show();
    MouseMove(wnd, QPoint(10, 10));
    wnd.TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
    QTRY_COMPARE(wnd.Count(WM_MOUSEHOVER), 1);
    QCOMPARE(PointFromLParam(wnd.received.back().lParam), PixelPoint(10, 10));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&wnd, &leave);
    QCOMPARE(wnd.Count(WM_MOUSELEAVE), 1);
    // Tracking ended with the leave: a second leave says nothing.
    QCoreApplication::sendEvent(&wnd, &leave);
    QCOMPARE(wnd.Count(WM_MOUSELEAVE), 1);
}

void TestPort::lParamPoints_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("origin") << 0 << 0;
    QTest::newRow("positive") << 1234 << 567;
    QTest::newRow("negative while captured") << -5 << -300;
}

void TestPort::lParamPoints()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(PointFromLParam(MakeLParam(x, y)), PixelPoint(x, y));
}

void TestPort::clipboardFormats()
{
    const UINT stamp = RegisterClipboardFormat("ZelkorStamp");
    QVERIFY(stamp >= 0xC000);
    QCOMPARE(RegisterClipboardFormat("ZelkorStamp"), stamp);
    QVERIFY(RegisterClipboardFormat("Other") != stamp);
    QCOMPARE(RegisterClipboardFormat(""), UINT(0));
    QVERIFY(!ClipboardFormatMime(stamp).isEmpty());
    QVERIFY(ClipboardFormatMime(12345).isEmpty());
}

void TestPort::profileFile()
{
    QTemporaryDir dir;
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // no file set yet
    SetProfilePath(dir.filePath("Setup.ini"));
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // missing file is normal
    WriteProfileString("ZelkorPictavo", "Key", "value");
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key"), QString("value"));
    SetProfilePath(QString());
}

void TestPort::tempFolderIsPrivateAndStaleOnesGo()
{
    // A folder of ours left by a run that died: its lock is stale.
    const QString stale = QDir::tempPath() + "/zelkor-teststale";
    QDir().mkpath(stale);
    {
        QFile lock(stale + "/.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A lock of this machine whose process is gone.
        lock.write("999999\n" + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
                   + QSysInfo::bootUniqueId() + '\n');
    }
    QFile(stale + "/snapshot_0.png").open(QIODevice::WriteOnly);

    const QString path = TempFolderPath();
    QVERIFY(path.endsWith('/'));
    QVERIFY(QFileInfo(path).fileName().isEmpty() && QFileInfo(path.chopped(1)).fileName().startsWith("zelkor-"));
    QCOMPARE(QFileInfo(path.chopped(1)).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(TempFolderPath(), path);

    QVERIFY(RemoveStaleTempFolders() >= 1);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(path));  // our own folder stays

    RemoveTempFolder();
    QVERIFY(!QFileInfo::exists(path));
    const QString again = TempFolderPath();
    QVERIFY(again != path && QFileInfo::exists(again));
    RemoveTempFolder();
}

void TestPort::surfaceCopiesReplacePixels()
{
    QImage src = MakeSurface(4, 4);
    src.fill(QColor(255, 0, 0, 128));
    QImage dst = MakeSurface(8, 8);
    dst.fill(Qt::blue);
    BlockCopy(dst, PixelPoint(2, 2), src, PixelRect(0, 0, 2, 2));
    QCOMPARE(dst.pixelColor(2, 2), QColor(255, 0, 0, 128));  // replaced, not blended
    QCOMPARE(dst.pixel(4, 4), QColor(Qt::blue).rgba());
    StretchCopy(dst, PixelRect(0, 0, 8, 8), src, PixelRect(0, 0, 4, 4));
    const QColor stretched = dst.pixelColor(7, 7);
    QCOMPARE(stretched.red(), 255);
    QCOMPARE(stretched.alpha(), 128);
}

void TestPort::toolTipDelay()
{
    SetToolTipDelay(150);
    QCOMPARE(ToolTipDelay(), 150);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 150);
}

QTEST_MAIN(TestPort)
#include "tst_port.moc"
