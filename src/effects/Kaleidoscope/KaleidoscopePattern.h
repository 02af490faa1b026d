#pragma once
// The kaleidoscope: a tile of the chosen shape is cut out of the photo around a
// point and repeated over a white picture in the shape's own layout, some shapes
// alternating mirrored, flipped or rotated copies of the tile.
#include "port/Geometry.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// The shapes, in the order of their pictures (the panel's items of a complete folder).
enum class KaleidoscopeShape { Triangle, Round, Diamond, Heart, Prism, Square, Lad, Octagon };
inline constexpr int kKaleidoscopeShapeCount = 8;
// A layout stops growing here; real tiles are at least a sixteenth of the photo,
// so only a degenerate tile could ask for more.
inline constexpr int kMaxKaleidoscopePoints = 1 << 16;

class KaleidoscopePattern {
public:
    virtual ~KaleidoscopePattern() = default;

    void SetType(int type) { m_type = type; }
    void SetSize(int size) { m_size = size; }
    int GetType() const { return m_type; }
    int GetSize() const { return m_size; }
    PixelPoint GetCentre() const { return m_centre; }
    bool IsRendered() const { return m_rendered; }
    void SetRendered(bool rendered) { m_rendered = rendered; }
    // The tile positions (top-left corners) of the last render, in layout order.
    const std::vector<PixelPoint>& GetPoints() const { return m_points; }

    // Cuts a tile of size `size` (0 to 100) around (x, y) out of `source` and
    // fills `destination` with the pattern. Source and destination may be the same
    // picture. Returns false when nothing was drawn: the shape picture is missing,
    // or no tile position exists (the destination is white then).
    bool Render(const QImage& source, QImage& destination, int x, int y, int size);
    // Renders again at the stored centre and size.
    bool Rerender(const QImage& source, QImage& destination);

    // Tile size for a photo of W x H and a shape picture of sw x sh at `size`.
    static PixelSize TileSize(int width, int height, int shapeWidth, int shapeHeight, int size);
    // The shape picture's file name of a type ("prism.png"), empty for an unknown type.
    static QString ShapeName(int type);
    // Every shape picture's file name, in type order.
    static QStringList ShapeNames();
    // The folder of the shape pictures, below the application folder ("data/merge/").
    static QString ShapeFolder();
    // The shape picture's full path of a type, empty for an unknown type.
    static QString ShapePath(int type);

private:
    void LayoutPoints(int type, int width, int height, int c, int d);
    void DrawTiles(QImage& target, const QImage& tile) const;

    int m_type = 0;
    int m_size = 0;
    PixelPoint m_centre;
    bool m_rendered = false;
    std::vector<PixelPoint> m_points;
};
