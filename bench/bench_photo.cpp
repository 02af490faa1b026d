// The photo window while a stamp is dragged over a 1600 x 1200 photo with a frame
// and ten stamps: one drag step from the pointer event to the finished paint, a
// full compose and paint of the same scene, and one distortion-preview tick (a
// lens and a mesh item) from the pointer move to the painted preview, beside a
// memcpy of a 1600 x 1200 x 4 buffer measured in the same run: bench/run_photo.sh reads each median as a
// ratio to that copy. Each benchmark also counts the paints of the photo window,
// the main window and the slider per iteration.
#include "BenchScene.h"
#include "app/MainWindow.h"
#include "image/ImageFile.h"
#include "document/Stamp.h"
#include "widgets/StampDrag.h"
#include "port/AppGlobals.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using bench::OpenAnswer;
using bench::PaintCounter;
using bench::PhotoLike;

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int kStampCount = 10;

class Scene {
public:
    Scene()
    {
        const QString photoPath = m_dir.filePath(QStringLiteral("photo.jpg"));
        SaveJpeg(PhotoLike(), photoPath);
        SetDialogHost(std::make_unique<OpenAnswer>(photoPath));
        window = std::make_unique<MainWindow>();
        window->SetUp(kScreenW, kScreenH, 0);
        window->show();
        window->OnOpen();
        photo = &window->Photo();

        const NamedPicture frame(LoadImageFile(g_appFolder + QStringLiteral("data/frame/B01.png")),
                                g_appFolder + QStringLiteral("data/frame/B01.png"));
        photo->SetFrame(&frame, FRAME_SET);
        window->SelectTool(ToolKind::Stamp);
        const int w = photo->width(), h = photo->height();
        for (int i = 0; i < kStampCount; ++i)
            DropStamp(QStringLiteral("data/stamp/S%1.png").arg(i, 2, 10, QLatin1Char('0')),
                      PixelPoint(w / 5 + (i % 5) * w * 3 / 20, h / 3 + (i / 5) * h / 3));
        SelectMiddleStamp();
        Settle();
        photoPaints = std::make_unique<PaintCounter>(photo);
        mainPaints = std::make_unique<PaintCounter>(window.get());
        sliderPaints = std::make_unique<PaintCounter>(&window->Slider());
    }

    ~Scene()
    {
        window.reset();
        SetDialogHost(nullptr);
    }

    bool Ready() const { return moving != nullptr && photo->StampCount() == kStampCount; }

    // Delivers events until the photo window has painted once more; false if it never does.
    bool PaintedAfter(long before)
    {
        for (int i = 0; i < 1000 && photoPaints->count == before; ++i)
            QCoreApplication::processEvents();
        if (photoPaints->count == before)
            return false;
        // What the paint itself asked for belongs to this step too.
        QCoreApplication::processEvents();
        return true;
    }

    // One pointer move over the photo in the distortion tool with `item` picked,
    // to the painted preview that follows it on the preview timer.
    bool DistortionStep(int item)
    {
        if (m_distortionItem != item) {
            window->SelectTool(ToolKind::Distortion);
            photo->PickDistortion(item, 50);
            m_distortionItem = item;
        }
        m_step = (m_step + 1) % 40;
        const int offset = 8 * (m_step < 20 ? m_step : 40 - m_step);
        const QPoint at(photo->width() / 3 + offset, photo->height() / 2 + offset / 2);
        const long before = photoPaints->count;
        QMouseEvent move(QEvent::MouseMove, at, photo->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(photo, &move);
        // The timer's wait costs no processor time.
        for (int i = 0; i < 100 && photoPaints->count == before; ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return PaintedAfter(before);
    }

    // One pointer move of the drag, to the next point of a sweep to and fro.
    bool DragStep()
    {
        m_step = (m_step + 1) % 40;
        const int offset = 8 * (m_step < 20 ? m_step : 40 - m_step);
        const QPoint at(m_press.x() + offset, m_press.y() + offset / 2);
        const long before = photoPaints->count;
        QDragMoveEvent move(at, Qt::MoveAction, m_drag.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(photo, &move);
        return move.isAccepted() && PaintedAfter(before);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> window;
    PhotoView* photo = nullptr;
    Stamp* moving = nullptr;
    std::unique_ptr<PaintCounter> photoPaints, mainPaints, sliderPaints;

private:
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // One drag event of the toolkit's, delivered to the photo window at once.
    void Send(QDropEvent&& event) { QCoreApplication::sendEvent(photo, &event); }

    // As the stamp thumbnail drags a new stamp in and drops it.
    void DropStamp(const QString& name, PixelPoint at)
    {
        Stamp stamp(LoadImageFile(g_appFolder + name), kStampDefaultScale, kPhotoW);
        stamp.SetHotspotFraction(0.5, 0.5);
        photo->SetCurrentItemPath(g_appFolder + name);
        const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
        Send(QDragEnterEvent(at.ToQt(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier));
        Send(QDragMoveEvent(at.ToQt(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier));
        Send(QDropEvent(QPointF(at.ToQt()), Qt::MoveAction, data.get(), Qt::NoButton, Qt::NoModifier));
        Settle();
    }

    // Presses on a stamp with stamps both below and above it (the hardest case for
    // the layers), and starts its drag.
    void SelectMiddleStamp()
    {
        int best = -1;
        for (int y = 0; y < photo->height(); y += 8)
            for (int x = 0; x < photo->width(); x += 8) {
                const int hit = photo->StampHitTest(PixelPoint(x, y));
                if (std::abs(hit - kStampCount / 2) < std::abs(best - kStampCount / 2)) {
                    best = hit;
                    m_press = QPoint(x, y);
                }
            }
        if (best < 0)
            return;
        QMouseEvent press(QEvent::MouseButtonPress, m_press, photo->mapToGlobal(m_press), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(photo, &press);
        moving = const_cast<Stamp*>(photo->StampAt(photo->SelectedStamp()));
        if (!moving)
            return;
        m_drag = MakeStampDragData(STAMP_DRAG_MOVE, moving);
        QDragEnterEvent enter(m_press, Qt::MoveAction, m_drag.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(photo, &enter);
        if (!enter.isAccepted())
            moving = nullptr;
    }

    QPoint m_press;
    int m_step = 0;
    int m_distortionItem = -1;
    std::unique_ptr<QMimeData> m_drag;
};

Scene* g_scene = nullptr;

// Every benchmark carries the same counters: the largest median allowed as a
// multiple of the memcpy's, and the paints per iteration.
void Counters(benchmark::State& state, double target, long photo, long main, long slider)
{
    state.counters["target"] = target;
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["photoPaints"] = benchmark::Counter(double(photo), perIteration);
    state.counters["mainPaints"] = benchmark::Counter(double(main), perIteration);
    state.counters["sliderPaints"] = benchmark::Counter(double(slider), perIteration);
}

void Memcpy(benchmark::State& state)
{
    const std::vector<std::uint32_t> src(std::size_t(kPhotoW) * kPhotoH, 0xFF336699u);
    std::vector<std::uint32_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    Counters(state, 0, 0, 0, 0);  // the baseline
}

template <typename Step>
void Measure(benchmark::State& state, double target, Step step)
{
    Scene& scene = *g_scene;
    if (!scene.Ready()) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    const long photo0 = scene.photoPaints->count, main0 = scene.mainPaints->count,
               slider0 = scene.sliderPaints->count;
    for (auto _ : state) {
        if (!step(scene)) {
            state.SkipWithError("the photo window did not paint");
            break;
        }
    }
    Counters(state, target, scene.photoPaints->count - photo0, scene.mainPaints->count - main0,
             scene.sliderPaints->count - slider0);
}

// One pointer move of a stamp drag, from the event to the painted frame.
void StampMoveStep(benchmark::State& state)
{
    Measure(state, 6, [](Scene& scene) { return scene.DragStep(); });
}

// Everything composed afresh and the whole photo window painted.
void ComposeAndPaint(benchmark::State& state)
{
    Measure(state, 12, [](Scene& scene) {
        const long before = scene.photoPaints->count;
        scene.photo->RecomposeView();
        return scene.PaintedAfter(before);
    });
}

// From the pointer move to the painted preview; items 8 (the magnifier) and 0 (a mesh).
void DistortionPreviewTick(benchmark::State& state)
{
    const int item = static_cast<int>(state.range(0));
    Measure(state, 10, [item](Scene& scene) { return scene.DistortionStep(item); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_appFolder = QStringLiteral(ZP_APP_DIR);
    {
        // The scene goes before the application object does.
        Scene scene;
        g_scene = &scene;
        const std::string at = "/" + std::to_string(kPhotoW) + "x" + std::to_string(kPhotoH);
        // The toolkit scales and converts large pictures on its own threads: the
        // process's CPU time counts their work too.
        benchmark::RegisterBenchmark(("memcpy" + at).c_str(), Memcpy)->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("StampMoveStep" + at).c_str(), StampMoveStep)->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("ComposeAndPaint" + at).c_str(), ComposeAndPaint)->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("DistortionPreviewTick" + at).c_str(), DistortionPreviewTick)
            ->Arg(8)
            ->Arg(0)
            ->MeasureProcessCPUTime();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_scene = nullptr;
    }
    return 0;
}
