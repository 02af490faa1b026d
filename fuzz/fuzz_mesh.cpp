// The mesh-file reader followed by the warp. Whatever lattice the reader keeps,
// the warp writes only its area, copies only picture pixels and stays within its
// work bound.
#include "FuzzInput.h"
#include "effects/FunnyFace/FunnyFace.h"

#include <QCoreApplication>
#include <vector>

namespace {

constexpr int kWidth = 96, kHeight = 72;
constexpr std::uint32_t kUnwritten = 0xFFFFFFFF;

// Each pixel holds its own position, so that every written word tells where it came from.
const std::vector<std::uint32_t>& Positions()
{
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(std::size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                p[std::size_t(y) * kWidth + x] = std::uint32_t(y) << 12 | std::uint32_t(x);
        return p;
    }();
    return pixels;
}

void Warp(FunnyFace& face, int x, int y, int radius)
{
    const std::vector<std::uint32_t>& source = Positions();
    std::vector<std::uint32_t> target(source.size(), kUnwritten);
    face.Apply(source.data(), target.data(), kWidth, kHeight, x, y, radius);

    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            const std::uint32_t word = target[std::size_t(py) * kWidth + px];
            if (word == kUnwritten)
                continue;
            // Inside the area but its last row and column, and a pixel of the picture.
            FUZZ_CHECK(px >= x - radius && px <= x + radius - 2 && py >= y - radius && py <= y + radius - 2);
            FUZZ_CHECK((word & 0xFFF) < std::uint32_t(kWidth) && (word >> 12) < std::uint32_t(kHeight));
        }

    const MeshGrid& grid = face.GetSourceGrid();
    const long long cells = grid.GetCount() > 0 ? (grid.GetCols() - 1LL) * (grid.GetRows() - 1) : 0;
    FUZZ_CHECK(face.GetMapSteps() <= 2LL * FunnyFace::kMapStepsPerPixel * (4LL * radius * radius + cells));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FunnyFace face;
    face.LoadFilter(WriteFuzzFile("mesh.filter", data, size));
    // An area inside the picture, one larger than it, and one hanging off a corner.
    Warp(face, kWidth / 2, kHeight / 2, 30);
    Warp(face, kWidth - 5, 3, 1 + int(size % 97));
    Warp(face, -20, kHeight + 10, 50);
    return 0;
}
