// Writing each animation as an animated picture file at the largest size, 800 x
// 600, over a photo with a wide sky and over one with fine detail everywhere (the
// files that must give up detail to keep within their budget), beside a memcpy of
// a 1600 x 1200 x 4 buffer measured in the same run: bench/run_gif.sh reads each
// median as a ratio to that copy. Times are the whole process's processor time,
// both threads of the writer.
#include "tools/AnimationPlayer.h"
#include "common/Pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoW = 1600, kPhotoH = 1200;
const QSize kLoopSize(800, 600);

// A landscape: a sky fading from deep to pale blue over the top half, with a
// sun's glow and a camera's faint noise, above textured hills.
QImage SkyPhoto()
{
    QImage image(kPhotoW, kPhotoH, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    const int horizon = kPhotoH * 11 / 20;
    for (int y = 0; y < kPhotoH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoW; ++x) {
            const int grain = int(noise.bounded(5)) - 2;
            const double hill = horizon + 60 * std::sin(x * 0.004) + 25 * std::sin(x * 0.013 + 1);
            double r, g, b;
            if (y < hill) {
                const double t = double(y) / horizon;
                const double glow = std::exp(-(std::pow(x - 1150.0, 2) + std::pow(y - 260.0, 2)) / 90000.0);
                r = 62 + 120 * t + 70 * glow;
                g = 118 + 95 * t + 50 * glow;
                b = 196 + 48 * t + 10 * glow;
            } else {
                const double texture = 30 * std::sin(x * 0.21) * std::sin(y * 0.17) + (x * 31 + y * 17) % 23;
                r = 60 + texture;
                g = 110 + texture + 20 * std::sin(y * 0.02);
                b = 40 + texture / 2;
            }
            row[x] = qRgb(qBound(0, int(r) + grain, 255), qBound(0, int(g) + grain, 255), qBound(0, int(b) + grain, 255));
        }
    }
    return image;
}


void Memcpy(benchmark::State& state)
{
    const std::vector<std::uint32_t> src(std::size_t(kPhotoW) * kPhotoH, 0x336699u);
    std::vector<std::uint32_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["target"] = 0;
    state.counters["bytes"] = 0;
}

// The whole export of one loop, up to the bytes of the file. The target holds
// the write within 3 s of processor time, where the memcpy takes about 0.6 ms:
// on two cores the write takes less than that.
void WriteGif(benchmark::State& state, AnimationKind kind, const QImage& photo)
{
    AnimationLoop loop(photo, int(kind), kLoopSize);
    const std::atomic<bool> cancel{false};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray gif = EncodeAnimatedGif(loop, AnimationLoop::kFileSettings, {}, cancel);
        if (gif.isEmpty())
            state.SkipWithError("nothing written");
        bytes = gif.size();
        benchmark::DoNotOptimize(gif.constData());
    }
    state.counters["target"] = 5000;
    state.counters["bytes"] = double(bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("memcpy/1600x1200", Memcpy);
    const std::pair<std::string, AnimationKind> kinds[] = {{"GifWave", AnimationKind::Wave},
                                                          {"GifBounce", AnimationKind::Bounce},
                                                          {"GifSphere", AnimationKind::Sphere},
                                                          {"GifRipple", AnimationKind::Ripple}};
    const QImage sky = SkyPhoto(), detailed = DetailedPhoto();
    for (const auto& [photo, suffix] : {std::pair(&sky, ""), std::pair(&detailed, "Detail")}) {
        for (const auto& [name, kind] : kinds)
            benchmark::RegisterBenchmark((name + suffix + "/800x600").c_str(), WriteGif, kind, *photo)
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
