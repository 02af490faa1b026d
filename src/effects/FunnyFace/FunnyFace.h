#pragma once
// The mesh-grid warp: two lattices read from a ".filter" file say where the
// content under each control point comes from and where it goes; a cached map
// turns that into one source position per pixel of a square area.
#include "MeshGrid.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Radii above this are refused: a photo is at most 1600 wide.
inline constexpr int kMaxWarpRadius = 2048;

// How reading a ".filter" file went.
enum class FilterLoad { Loaded, Unusable, LengthMismatch };

class FunnyFace {
public:
    virtual ~FunnyFace() = default;

    // Reads a ".filter" file into both lattices and drops the map. The path is kept
    // even when the file cannot be used; a file it cannot hold (bad header values,
    // a short file, points far outside the lattice) leaves the lattices as they were.
    // A point count that does not fit the lattice gives LengthMismatch and leaves
    // regular lattices, which warp nothing; a count that no lattice can hold
    // (negative or too large) gives LengthMismatch too but leaves the lattices as
    // they were. The caller tells the user.
    FilterLoad LoadFilter(const QString& path);
    // Loads `path` only when it differs, ignoring case, from the current filter
    // path; Loaded when it is the same.
    FilterLoad SelectFilter(const QString& path);
    const QString& GetFilterPath() const { return m_filterPath; }

    // Warps the square area of side 2 x radius whose top-left corner is
    // (x - radius, y - radius) from `source` into `destination` (W x H words, pitch W).
    // Only area pixels are written, never the area's last row and column.
    void Apply(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int x, int y,
               int radius);
    // The pixels Apply writes, every one of them, for the same picture size,
    // place and radius (empty when it writes none).
    PixelRect WrittenArea(int width, int height, int x, int y, int radius) const;

    const MeshGrid& GetSourceGrid() const { return m_source; }
    const MeshGrid& GetTargetGrid() const { return m_target; }
    // Cells the last map build warped (cells that move nothing are not scanned);
    // 0 when the lattice needed more work than the area allows.
    int GetMappedCells() const { return m_mappedCells; }
    // Rows and positions the last map build walked: at most 2 x kMapStepsPerPixel x
    // (area pixels + lattice cells), whatever the lattice.
    long long GetMapSteps() const { return m_mapSteps; }

    static constexpr int kMapStepsPerPixel = 12;

private:
    // The warped area's size and the rows and columns of it that fall on the
    // picture and are written (all but the area's last row and column).
    struct AreaSpan {
        int width = 0, height = 0;
        int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
        bool IsEmpty() const { return firstRow > lastRow || firstColumn > lastColumn; }
    };
    std::optional<AreaSpan> Area(int width, int height, int x, int y, int radius) const;
    void BuildMap(int areaWidth, int areaHeight);
    // The rows and row positions the cell's scan covers within `reach`; `write`
    // walks them into the map, otherwise only the rows are computed.
    long long MapQuad(const PixelPoint (&src)[4], const PixelPoint (&dst)[4], const PixelRect& reach, bool write);

    const std::uint32_t* m_srcPixels = nullptr;
    std::uint32_t* m_dstPixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    int m_radius = 0;

    MeshGrid m_source;
    MeshGrid m_target;
    QString m_filterPath;

    std::vector<PixelPoint> m_map;  // m_mapWidth x m_mapHeight source positions in area pixels
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    int m_mapRadius = 0;
    int m_mappedCells = 0;
    long long m_mapSteps = 0;
    PixelRect m_mapReach;  // smallest and largest source position the area reads (inclusive)
    // Per map row, the first and last column whose position moves (first > last
    // when none does): the columns around them read their own pixel, a plain copy.
    std::vector<std::pair<int, int>> m_movedColumns;
};
