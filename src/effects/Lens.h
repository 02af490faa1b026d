#pragma once
// Circular lens distortions around a point: pinch, magnifier, bulge and twirl.
// Buffers are W x H 32-bit words with `stride` bytes per row; only pixels inside
// the circle of radius R around (cx, cy) are written, the caller has already
// copied the source into the destination. Pinch, bulge and twirl sample through a
// LensTable the caller owns and passes in.
#include <cstdint>
#include <vector>

// The factors the distortion panel uses.
inline constexpr float kPinchFactor = 0.5f;
inline constexpr float kMagnifyFactor = 2.0f;
inline constexpr float kBulgeFactor = 0.8f;
inline constexpr float kTwirlFactor = 1.2f;

// Radii above this are refused (nothing is written): a photo is at most 1600 wide,
// and the table grows with the square of R.
inline constexpr int kMaxLensRadius = 2048;

// The lenses that sample through a table.
enum class LensKind { Pinch, Bulge, Twirl };

// A warp as data: for every pixel of the square around a lens's centre, where it
// samples. Building one costs far more than applying it, so it is kept for reuse
// and rebuilt only when the lens, R or the factor changes.
class LensTable {
public:
    struct Offset {
        std::int32_t ox;
        std::int32_t oy;
    };

    // Makes the table hold `kind` at `radius` (1 to kMaxLensRadius) and `k`;
    // nothing is done when it already does.
    void Build(LensKind kind, int radius, float k);
    int Radius() const { return m_radius; }
    // (2R + 1) rows of (2R + 1) offsets, row dy + R, column dx + R.
    const Offset* Entries() const { return m_entries.data(); }
    // The largest |ox| or |oy| of an entry inside the circle.
    int Reach() const { return m_reach; }
    // The entries as word offsets into rows of `pitch` words, for circles whose
    // samples all lie inside the picture; worked out again only when the pitch changes.
    const std::int32_t* LinearEntries(int pitch);

private:
    LensKind m_kind = LensKind::Pinch;
    int m_radius = 0;  // 0 until built
    float m_k = 0;
    std::vector<Offset> m_entries;
    int m_reach = 0;
    std::vector<std::int32_t> m_linear;
    int m_pitch = 0;
};

void LensPinch(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride);
void LensBulge(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride);
void LensTwirl(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride);
// The magnifier needs no table: its source column depends on the column alone.
void LensMagnify(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
                 int radius, float k, int stride);
