// The main window painting itself with nothing changed (an expose, a tooltip
// going away), beside a memcpy of the window's pixels measured in the same run:
// bench/run_window.sh reads the median as a ratio to that copy.
#include "app/MainWindow.h"
#include "port/AppGlobals.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The start size on a 1920 x 1080 screen without a taskbar.
constexpr int kScreenW = 1920, kScreenH = 1080;

void Memcpy(benchmark::State& state, QSize size)
{
    const std::vector<std::uint32_t> src(std::size_t(size.width()) * size.height(), 0xFF336699u);
    std::vector<std::uint32_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["target"] = 0;  // the baseline
}

// Only the window's own paint, its controls left out.
void WindowPaint(benchmark::State& state, MainWindow* window)
{
    QImage target(window->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window->render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::ClobberMemory();
    }
    state.counters["target"] = 4;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_appFolder = QStringLiteral(ZP_APP_DIR);
    // The window goes before the application object does.
    auto window = std::make_unique<MainWindow>();
    window->SetUp(kScreenW, kScreenH, 0);
    window->show();
    const QSize size = window->size();
    const std::string at = "/" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    benchmark::RegisterBenchmark(("memcpy" + at).c_str(), Memcpy, size);
    benchmark::RegisterBenchmark(("MainWindowPaint" + at).c_str(), WindowPaint, window.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
