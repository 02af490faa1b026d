// Measures a whole run rather than one step, in one of four modes, and prints one
// line of figures (the scripts beside it compare runs made in the same round):
//
//   bare        a bare Qt Widgets window of the program's start size: process
//               CPU time and wall time from the process's start to its first
//               painted frame, and the memory in use then
//   program     the same for the program's main window, started as the program
//               starts it
//   animation   each of the four animations over a 1600 x 1200 photo for five
//               seconds: frames painted a second and the share of one core used
//   distortions 110 distortions and 100 undos on a 1600 x 1200 photo: the peak
//               memory of the process
#include "BenchScene.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/WindowLayout.h"
#include "image/ImageFile.h"
#include "lang/LanguageChoice.h"
#include "port/AppGlobals.h"
#include "port/Memory.h"
#include "port/Profile.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

using bench::OpenAnswer;
using bench::PaintCounter;
using bench::PhotoLike;

constexpr int kScreenW = 1920, kScreenH = 1080;

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds since the process started, from the kernel's own start time.
double SinceStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1e3 - startTicks * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reports the first paint of `window` and ends the process there.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window) {
            // After the paint itself, with its pixels in the backing store.
            QTimer::singleShot(0, [] {
                std::printf("cpu_ms %.1f wall_ms %.1f rss_kb %ld\n", ProcessCpuMs(), SinceStartMs(), StatusKb("VmRSS"));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

// Runs the event loop for `ms` milliseconds of wall time.
void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window with a 1600 x 1200 photo open, as the open button opens it.
std::unique_ptr<MainWindow> WindowWithPhoto(QTemporaryDir& dir)
{
    const QString photoPath = dir.filePath(QStringLiteral("photo.jpg"));
    SaveJpeg(PhotoLike(), photoPath);
    SetDialogHost(std::make_unique<OpenAnswer>(photoPath));
    auto window = std::make_unique<MainWindow>();
    window->SetUp(kScreenW, kScreenH, 0);
    window->show();
    window->OnOpen();
    return window;
}

int Animation()
{
    QTemporaryDir dir;
    auto window = WindowWithPhoto(dir);
    window->SelectTool(ToolKind::Animation);
    PhotoView& photo = window->Photo();
    const char* names[] = {"wave", "bounce", "sphere", "ripple"};
    for (int kind = 0; kind < 4; ++kind) {
        photo.PickAnimation(kind);
        RunFor(500);
        PaintCounter paints(&photo);
        const double cpu0 = ProcessCpuMs();
        QElapsedTimer wall;
        wall.start();
        RunFor(5000);
        const double seconds = wall.elapsed() / 1e3;
        std::printf("%s fps %.1f core_percent %.1f\n", names[kind], paints.count / seconds,
                    (ProcessCpuMs() - cpu0) / (seconds * 10.0));
    }
    window.reset();
    SetDialogHost(nullptr);
    return 0;
}

int Distortions()
{
    QTemporaryDir dir;
    auto window = WindowWithPhoto(dir);
    window->SelectTool(ToolKind::Distortion);
    PhotoView& photo = window->Photo();
    photo.PickDistortion(8, 50);
    const long before = StatusKb("VmHWM");
    for (int i = 0; i < 110; ++i) {
        const QPoint at(photo.width() / 4 + (i * 37) % (photo.width() / 2), photo.height() / 4 + (i * 53) % (photo.height() / 2));
        QMouseEvent press(QEvent::MouseButtonPress, at, photo.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&photo, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, photo.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&photo, &release);
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 100; ++i) {
        // Undo waits while every snapshot is on its way back from the disk.
        for (int tries = 0; tries < 200 && photo.UndoStack().size() == std::size_t(100 - i); ++tries) {
            photo.Undo();
            if (photo.UndoStack().size() == std::size_t(100 - i))
                RunFor(10);
        }
        QCoreApplication::processEvents();
    }
    std::printf("peak_kb %ld before_kb %ld undone %d\n", StatusKb("VmHWM"), before, int(100 - photo.UndoStack().size()));
    window.reset();
    SetDialogHost(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    g_appFolder = QStringLiteral(ZP_APP_DIR);
    if (mode == QLatin1String("bare")) {
        // The size the program starts at on this screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const StartSize start = ComputeStartSize(screen.width(), screen.height(), 0);
        QWidget window;
        window.setGeometry(0, 0, start.width, start.height);
        FirstPaint first(&window);
        window.show();
        return app.exec();
    }
    // As the program's own start does.
    ReturnLargeBlocksToSystem();
    if (mode == QLatin1String("program")) {
        // As the program starts: the language table, the settings, then the window.
        Application texts;
        texts.LoadTexts(g_appFolder, SystemLanguageCodes());
        SetProfileName(QStringLiteral("Setup.ini"));
        g_running = 1;
        MainWindow window;
        FirstPaint first(&window);
        window.DoModal();
        return 0;
    }
    g_running = 1;
    const int result = mode == QLatin1String("animation") ? Animation()
        : mode == QLatin1String("distortions")            ? Distortions()
                                                           : 2;
    g_running = 0;
    return result;
}
