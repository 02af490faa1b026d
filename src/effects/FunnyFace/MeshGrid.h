#pragma once
// A lattice of control points laid over a picture: (width / step) + 1 columns by
// (height / step) + 1 rows (rounded up), points stored row by row.
#include "port/Geometry.h"

#include <QString>
#include <vector>

// Limits of what a lattice holds, so that a damaged file cannot ask for more.
inline constexpr int kMaxGridExtent = 1 << 20;
inline constexpr int kMaxGridPoints = 1 << 20;

class MeshGrid {
public:
    MeshGrid() = default;
    MeshGrid(const MeshGrid&) = default;
    MeshGrid(MeshGrid&&) = default;
    MeshGrid& operator=(const MeshGrid&) = default;
    MeshGrid& operator=(MeshGrid&&) = default;
    virtual ~MeshGrid() = default;

    // columns x rows for the given values, or -1 when a lattice cannot hold them
    // (step below 1, a negative or too large extent, too many points).
    static long long PointCount(int width, int height, int step);

    // Lays out the regular lattice: point (col, row) = (step x col, step x row).
    // Returns false, leaving the lattice as it was, for values PointCount refuses.
    bool Create(int width, int height, int step);

    // The point at (col, row); a position beyond the points writes a trace and gives (0, 0).
    PixelPoint getGridPoint(int col, int row) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStep() const { return m_step; }
    int GetCount() const { return int(m_points.size()); }
    int GetCols() const { return (m_width + m_step - 1) / m_step + 1; }
    int GetRows() const { return (m_height + m_step - 1) / m_step + 1; }
    PixelPoint* GetPoints() { return m_points.data(); }
    const PixelPoint* GetPoints() const { return m_points.data(); }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_step = 1;
    std::vector<PixelPoint> m_points;
    QString m_name;
};
