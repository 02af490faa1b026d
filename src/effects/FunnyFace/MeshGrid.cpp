/*
 * PointCount checks the extents and step and gives the number of lattice points, or -1. Create
 * stores the values and fills the points row by row, each point a multiple of the step.
 * getGridPoint reads one point back by column and row.
 */
#include "MeshGrid.h"

#include <QDebug>

long long MeshGrid::PointCount(int width, int height, int step)
{
    if (step < 1 || width < 0 || height < 0 || width > kMaxGridExtent || height > kMaxGridExtent)
        return -1;
    // Rounding up, then one more line to close the last cell: width 10 and step 4 give (10 + 3) /
    // 4 + 1 = 4 columns, at x 0, 4, 8 and 12.
    const long long cols = ((long long)width + step - 1) / step + 1;
    const long long rows = ((long long)height + step - 1) / step + 1;
    const long long count = cols * rows;
    // The extent limit keeps each factor at or below 2^20 + 1, so the product fits in long long
    // before the point limit is checked.
    return count <= kMaxGridPoints ? count : -1;
}

bool MeshGrid::Create(int width, int height, int step)
{
    const long long count = PointCount(width, height, step);
    if (count < 0)
        return false;
    m_width = width;
    m_height = height;
    m_step = step;
    m_points.assign(std::size_t(count), PixelPoint());
    // GetCols reads the fields just set, so it must come after them.
    const int cols = GetCols();
    for (long long i = 0; i < count; ++i)
        m_points[std::size_t(i)] = PixelPoint(int(i % cols) * step, int(i / cols) * step);
    return true;
}

PixelPoint MeshGrid::getGridPoint(int col, int row) const
{
    const long long index = (long long)col + (long long)row * GetCols();
    if (index < 0 || index >= GetCount()) {
        qDebug().noquote() << QString::asprintf("Error:MeshGrid::getGridPoint(int col=%d,int row=%d)\n", col, row);
        return PixelPoint();
    }
    return m_points[std::size_t(index)];
}
