// Every pixel effect at the size the program runs it, beside a memcpy of a
// 1600 x 1200 x 4 buffer measured in the same run: bench/run_effects.sh reads each
// median as a ratio to that copy, against the target each benchmark carries.
#include "effects/Bounce.h"
#include "effects/FunnyFace/FunnyFace.h"
#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "effects/Lens.h"
#include "effects/Ripple.h"
#include "effects/Sphere.h"
#include "effects/Wave.h"
#include "port/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoW = 1600, kPhotoH = 1200;  // largest photo
constexpr int kFrameW = 960, kFrameH = 720;    // largest animation frame
constexpr int kRadius = 540;                   // distortion radius at size 100 on a 1200-high photo

using Words = std::vector<std::uint32_t>;

Words Picture(int w, int h)
{
    Words words(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words[std::size_t(y) * w + x] = 0xFF000000u | std::uint32_t((x * 7) & 0xFF) << 16
                | std::uint32_t((y * 5) & 0xFF) << 8 | std::uint32_t((x ^ y) & 0xFF);
    return words;
}

QImage PictureImage(int w, int h, QImage::Format format)
{
    Words words = Picture(w, h);
    return QImage(reinterpret_cast<const uchar*>(words.data()), w, h, w * 4, QImage::Format_ARGB32)
        .convertToFormat(format);
}

// The largest median allowed, as a multiple of the memcpy's.
void Target(benchmark::State& state, double ratio) { state.counters["target"] = ratio; }

void Memcpy(benchmark::State& state)
{
    const Words src = Picture(kPhotoW, kPhotoH);
    Words dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    Target(state, 0);  // the baseline; every run must carry the same counters
}

using LensFn = void (*)(LensTable&, const std::uint32_t*, std::uint32_t*, int, int, int, int, int, float, int);

// The magnifier needs no table; here it takes one so that the four lenses run alike.
void Magnify(LensTable&, const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx,
             int cy, int radius, float k, int stride)
{
    LensMagnify(source, destination, width, height, cx, cy, radius, k, stride);
}

// The preview's work: the photo copied into the target, then the lens over it.
void Lens(benchmark::State& state, LensFn lens, float k)
{
    const Words src = Picture(kPhotoW, kPhotoH);
    Words dst(src.size());
    LensTable table;
    lens(table, src.data(), dst.data(), kPhotoW, kPhotoH, 800, 600, kRadius, k, kPhotoW * 4);  // builds the table
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        lens(table, src.data(), dst.data(), kPhotoW, kPhotoH, 800, 600, kRadius, k, kPhotoW * 4);
        benchmark::ClobberMemory();
    }
    Target(state, 5);
}

void LensTableBuild(benchmark::State& state)
{
    // A 1 x 1 picture: switching lens each time rebuilds the table and applies next to nothing.
    std::uint32_t src = 0, dst = 0;
    LensTable table;
    bool bulge = false;
    for (auto _ : state) {
        (bulge ? LensBulge : LensPinch)(table, &src, &dst, 1, 1, 0, 0, kRadius, bulge ? kBulgeFactor : kPinchFactor, 4);
        bulge = !bulge;
    }
    Target(state, 100);
}

// A face-like warp: two eyes swollen and a mouth stretched on a 20-unit lattice.
QByteArray FaceFilter()
{
    const int size = 200, step = 10;
    QByteArray text = "GRID_POINT_TYPE\n10\n0\n0\n200\n200\n441\n\n";
    const auto swell = [](double& x, double& y, double cx, double cy, double r, double amount) {
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d < r && d > 0) {
            const double f = 1 + amount * (1 - d / r);
            x = cx + dx * f;
            y = cy + dy * f;
        }
    };
    for (int y = 0; y <= size; y += step)
        for (int x = 0; x <= size; x += step) {
            double tx = x, ty = y;
            swell(tx, ty, 65, 80, 40, 0.4);
            swell(tx, ty, 135, 80, 40, 0.4);
            swell(tx, ty, 100, 150, 50, -0.3);
            text += QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(int(tx)) + " "
                + QByteArray::number(int(ty)) + "\n";
        }
    return text;
}

// A hostile lattice: 8 x 8 units with step 1, every target point thrown to minus
// the extent or twice the extent in turn, so that each cell folds over the whole
// area and beyond.
QByteArray FoldedFilter()
{
    const int extent = 8;
    QByteArray text = "GRID_POINT_TYPE\n1\n0\n0\n8\n8\n81\n\n";
    for (int y = 0; y <= extent; ++y)
        for (int x = 0; x <= extent; ++x) {
            const QByteArray far = QByteArray::number((x + y) % 2 ? 2 * extent : -extent);
            text += QByteArray::number(x) + " " + QByteArray::number(y) + " " + far + " " + far + "\n";
        }
    return text;
}

QString WriteFilter(const QTemporaryDir& dir, const QByteArray& contents)
{
    const QString path = dir.filePath("face.filter");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) < 0)
        return {};
    return path;
}

QString WriteFaceFilter(const QTemporaryDir& dir) { return WriteFilter(dir, FaceFilter()); }

void FunnyFaceApply(benchmark::State& state)
{
    QTemporaryDir dir;
    FunnyFace face;
    face.LoadFilter(WriteFaceFilter(dir));
    const Words src = Picture(kPhotoW, kPhotoH);
    Words dst(src.size());
    face.Apply(src.data(), dst.data(), kPhotoW, kPhotoH, 800, 600, kRadius);  // builds the map
    if (face.GetMappedCells() == 0)
        state.SkipWithError("the filter warps nothing");
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        face.Apply(src.data(), dst.data(), kPhotoW, kPhotoH, 800, 600, kRadius);
        benchmark::ClobberMemory();
    }
    Target(state, 5);
}

// Reading the filter drops the map, so each Apply builds it again: the time is
// the build plus one Apply and the small file read.
void FunnyFaceBuildMap(benchmark::State& state, QByteArray (*filter)(), double target)
{
    QTemporaryDir dir;
    const QString path = WriteFilter(dir, filter());
    FunnyFace face;
    const Words src = Picture(kPhotoW, kPhotoH);
    Words dst(src.size());
    for (auto _ : state) {
        face.LoadFilter(path);
        face.Apply(src.data(), dst.data(), kPhotoW, kPhotoH, 800, 600, kRadius);
        benchmark::ClobberMemory();
    }
    Target(state, target);
}

void Ripple(benchmark::State& state)
{
    RippleField field;
    field.Resize(kFrameW, kFrameH);
    field.Drop(320, 240, 20, 1000);
    field.Drop(600, 400, 20, 500);
    const Words src = Picture(kFrameW, kFrameH);
    Words dst(src.size());
    for (int i = 0; i < 30; ++i)
        field.Render(src.data(), dst.data());  // let the rings spread
    for (auto _ : state) {
        field.Render(src.data(), dst.data());
        benchmark::ClobberMemory();
    }
    Target(state, 5);
}

void Wave(benchmark::State& state)
{
    WaveAnimation wave;
    const Words src = Picture(kFrameW, kFrameH);
    Words dst(src.size());
    for (auto _ : state) {
        wave.Render(src.data(), dst.data(), kFrameW, kFrameH);
        benchmark::ClobberMemory();
    }
    Target(state, 1);
}

void Sphere(benchmark::State& state)
{
    const Words src = Picture(kFrameW, kFrameH);
    Words dst(src.size());
    SphereAnimation sphere;
    sphere.Render(src.data(), dst.data(), kFrameW, kFrameH, kFrameW * 4);  // fills the table
    for (auto _ : state) {
        sphere.Render(src.data(), dst.data(), kFrameW, kFrameH, kFrameW * 4);
        benchmark::ClobberMemory();
    }
    Target(state, 1.5);
}

void Bounce(benchmark::State& state)
{
    const QImage src = PictureImage(kFrameW, kFrameH, QImage::Format_RGB32);
    QImage dst(kFrameW, kFrameH, QImage::Format_RGB32);
    BounceAnimation bounce;
    bounce.SetFrameSize(kFrameW, kFrameH);
    bounce.Start(80, 240, 80, 60, 30);
    for (auto _ : state) {
        bounce.Render(src, dst);
        benchmark::ClobberMemory();
    }
    Target(state, 4);
}

// Shape pictures like the program's: an opaque figure on a transparent ground.
bool WriteShapes(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath("data/merge");
    if (!QDir().mkpath(folder))
        return false;
    for (int type = 0; type < kKaleidoscopeShapeCount; ++type) {
        QImage shape(200, 200, QImage::Format_ARGB32);
        shape.fill(Qt::transparent);
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        if (type == 0)
            painter.drawPolygon(QPolygon({QPoint(100, 0), QPoint(200, 173), QPoint(0, 173)}));
        else if (type == 5 || type == 4)
            painter.drawRect(0, 0, 200, 200);
        else
            painter.drawEllipse(0, 0, 200, 200);
        painter.end();
        if (!shape.save(folder + "/" + KaleidoscopePattern::ShapeName(type), "PNG"))
            return false;
    }
    return true;
}

void Kalei(benchmark::State& state, int type, int size)
{
    QTemporaryDir dir;
    if (!WriteShapes(dir)) {
        state.SkipWithError("cannot write the shapes");
        return;
    }
    g_appFolder = dir.path() + "/";
    const QImage photo = PictureImage(kPhotoW, kPhotoH, QImage::Format_ARGB32);
    QImage canvas = photo;
    KaleidoscopePattern kalei;
    kalei.SetType(type);
    for (auto _ : state) {
        state.PauseTiming();
        canvas = photo.copy();
        state.ResumeTiming();
        if (!kalei.Render(canvas, canvas, 800, 600, size))
            state.SkipWithError("nothing rendered");
        benchmark::ClobberMemory();
    }
    Target(state, 25);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string photo = "/1600x1200", frame = "/960x720";
    benchmark::RegisterBenchmark(("memcpy" + photo).c_str(), Memcpy);
    benchmark::RegisterBenchmark(("LensTwirl" + photo).c_str(), Lens, LensTwirl, kTwirlFactor);
    benchmark::RegisterBenchmark(("LensPinch" + photo).c_str(), Lens, LensPinch, kPinchFactor);
    benchmark::RegisterBenchmark(("LensBulge" + photo).c_str(), Lens, LensBulge, kBulgeFactor);
    benchmark::RegisterBenchmark(("LensMagnify" + photo).c_str(), Lens, Magnify, kMagnifyFactor);
    benchmark::RegisterBenchmark("LensTableBuild/R540", LensTableBuild);
    benchmark::RegisterBenchmark(("FunnyFaceApply" + photo).c_str(), FunnyFaceApply);
    benchmark::RegisterBenchmark("FunnyFaceBuildMap/r540", FunnyFaceBuildMap, FaceFilter, 80);
    // A hostile lattice may cost no more than a face warp.
    benchmark::RegisterBenchmark("FunnyFaceBuildFolded/r540", FunnyFaceBuildMap, FoldedFilter, 80);
    benchmark::RegisterBenchmark(("RippleRender" + frame).c_str(), Ripple);
    benchmark::RegisterBenchmark(("WaveRender" + frame).c_str(), Wave);
    benchmark::RegisterBenchmark(("SphereRender" + frame).c_str(), Sphere);
    benchmark::RegisterBenchmark(("BounceRender" + frame).c_str(), Bounce);
    for (int type = 0; type < kKaleidoscopeShapeCount; ++type)
        for (int size : {0, 100})
            benchmark::RegisterBenchmark(
                ("KaleiRender_type" + std::to_string(type) + "_size" + std::to_string(size) + photo).c_str(), Kalei,
                type, size);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
