// Opening a camera photo onto the canvas and saving the canvas, each against the
// libjpeg-turbo command-line tools doing the matching work on the same files.
#include "image/Canvas.h"
#include "image/ImageFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Smooth shading with fine detail and a little noise: compresses about as a photo does.
QImage PhotoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const int detail = ((x / 7 + y / 5) % 9) * 3;
            row[x] = qRgb(qBound(0, x * 200 / w + detail + noise, 255), qBound(0, y * 180 / h + noise + 40, 255),
                          qBound(0, 160 - detail + noise, 255));
        }
    }
    return image;
}

struct Fixture {
    QTemporaryDir dir;
    QString photoPath;
    QString canvasPpmPath;
    QImage canvas;

    Fixture()
    {
        photoPath = dir.filePath(QStringLiteral("photo.jpg"));
        if (!PhotoLike(4000, 3000).save(photoPath, "jpeg", 92))
            qFatal("cannot write the test photo");
        canvas = MakeCanvas(LoadImageFile(photoPath, kCanvasMaxWidth, kCanvasMaxHeight));
        canvasPpmPath = dir.filePath(QStringLiteral("canvas.ppm"));
        if (!canvas.convertToFormat(QImage::Format_RGB888).save(canvasPpmPath, "ppm"))
            qFatal("cannot write the canvas pixels");
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

double Milliseconds(const rusage& usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// CPU time of this process, all threads, or of the finished children.
double CpuMilliseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Milliseconds(usage);
}

// Wall time is what the user waits for, but on a busy machine it mostly measures
// the other processes; CPU time (ours on every thread, the tools' as children)
// gives a second, steadier comparison.
void ReportCpu(benchmark::State& state, double milliseconds)
{
    state.counters["cpu_ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

void Run(const std::vector<std::string>& command, benchmark::State& state)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the reference tool failed");
}

void BM_OpenPhotoToCanvas(benchmark::State& state)
{
    const QString path = TheFixture().photoPath;
    const double cpu = CpuMilliseconds(RUSAGE_SELF);
    for (auto _ : state) {
        QImage canvas = MakeCanvas(LoadImageFile(path, kCanvasMaxWidth, kCanvasMaxHeight));
        benchmark::DoNotOptimize(canvas);
        if (canvas.size() != QSize(kCanvasMaxWidth, kCanvasMaxHeight))
            state.SkipWithError("unexpected canvas size");
    }
    ReportCpu(state, CpuMilliseconds(RUSAGE_SELF) - cpu);
}

void BM_DjpegHalf(benchmark::State& state)
{
    const std::string path = TheFixture().photoPath.toStdString();
    const double cpu = CpuMilliseconds(RUSAGE_CHILDREN);
    for (auto _ : state)
        Run({"djpeg", "-scale", "1/2", "-outfile", "/dev/null", path}, state);
    ReportCpu(state, CpuMilliseconds(RUSAGE_CHILDREN) - cpu);
}

void BM_SaveJpegCanvas(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    const QString out = fixture.dir.filePath(QStringLiteral("saved.jpg"));
    const double cpu = CpuMilliseconds(RUSAGE_SELF);
    for (auto _ : state) {
        if (SaveJpeg(fixture.canvas, out) != 1)
            state.SkipWithError("SaveJpeg failed");
    }
    ReportCpu(state, CpuMilliseconds(RUSAGE_SELF) - cpu);
}

void BM_CjpegCanvas(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    const std::string in = fixture.canvasPpmPath.toStdString();
    const std::string out = fixture.dir.filePath(QStringLiteral("cjpeg.jpg")).toStdString();
    const double cpu = CpuMilliseconds(RUSAGE_CHILDREN);
    for (auto _ : state)
        Run({"cjpeg", "-quality", "96", "-outfile", out, in}, state);
    ReportCpu(state, CpuMilliseconds(RUSAGE_CHILDREN) - cpu);
}

// Wall time throughout: Qt's smooth scaling works on several threads and the
// reference tools run as child processes.
BENCHMARK(BM_OpenPhotoToCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DjpegHalf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveJpegCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CjpegCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheFixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
