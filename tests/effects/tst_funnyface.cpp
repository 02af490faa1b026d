// The mesh-grid warp and its ".filter" reader.
#include "effects/FunnyFace/FunnyFace.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <functional>
#include <vector>

namespace {

// Fill value for the destination. PositionFrame pixels on these frame sizes stay below 2^24, so
// this value never equals one, and any pixel still holding it was not written.
constexpr std::uint32_t kUnwritten = 0xDEADBEEF;

using Frame = std::vector<std::uint32_t>;
using Point4 = std::array<int, 4>;  // source x, y, target x, y

// Each pixel is y << 12 | x, so a destination pixel tells which source pixel it was copied from.
// For example, (30, 20) holds 20 << 12 | 30, and the low 12 bits give the column.
Frame PositionFrame(int w, int h)
{
    Frame f(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[std::size_t(y) * w + x] = std::uint32_t(y) << 12 | std::uint32_t(x);
    return f;
}

// The lattice's points, each source point moved by `shift` from its target.
std::vector<Point4> Points(int width, int height, int step, QPoint shift = {})
{
    std::vector<Point4> points;
    // The bound width + step makes the last column land on width itself. Width 100 with step 10
    // gives x = 0, 10, ..., 100: 11 columns, and 121 points for a 100 by 100 lattice.
    for (int y = 0; y < height + step; y += step)
        for (int x = 0; x < width + step; x += step)
            points.push_back({x + shift.x(), y + shift.y(), x, y});
    return points;
}

// Header lines carry trailing words, as the files do: only the first number counts.
QByteArray FilterText(int step, int width, int height, long long count, const std::vector<Point4>& points,
                      const QByteArray& keyword = "GRID_POINT_TYPE")
{
    // Line order is: keyword, step, a 0, a 0 with a word, width, height, count, a column heading,
    // then one point per line.
    QByteArray text = keyword + "\n";
    text += QByteArray::number(step) + " step\n0\n0 unused\n" + QByteArray::number(width) + " width\n"
        + QByteArray::number(height) + "\n" + QByteArray::number(count) + " points\nsrc_x src_y dst_x dst_y\n";
    for (const Point4& p : points)
        text += QByteArray::number(p[0]) + " " + QByteArray::number(p[1]) + " " + QByteArray::number(p[2]) + " "
            + QByteArray::number(p[3]) + "\n";
    return text;
}

QByteArray RegularFilter(int step, int width, int height, QPoint shift = {})
{
    // The count written is the real number of points, so a regular filter always passes the count
    // check.
    const std::vector<Point4> points = Points(width, height, step, shift);
    return FilterText(step, width, height, (long long)points.size(), points);
}

// A square lattice whose target points are `target` of their source points.
QByteArray MovedFilter(int step, int extent, const std::function<QPoint(int, int)>& target)
{
    // The source points keep the regular lattice; only the target columns are replaced by
    // `target`.
    std::vector<Point4> points = Points(extent, extent, step);
    for (Point4& p : points) {
        const QPoint to = target(p[0], p[1]);
        p[2] = to.x();
        p[3] = to.y();
    }
    return FilterText(step, extent, extent, (long long)points.size(), points);
}

// Every target point thrown to minus the extent or twice the extent in turn, so
// that each cell folds over the whole area and beyond.
QByteArray FoldedFilter(int extent)
{
    // With step 1, neighbouring points alternate by the parity of x + y between (-extent, -extent)
    // and (2 extent, 2 extent). Every cell therefore has corners on both sides of the area.
    return MovedFilter(1, extent, [extent](int x, int y) {
        const int far = (x + y) % 2 ? 2 * extent : -extent;
        return QPoint(far, far);
    });
}

std::vector<PixelPoint> PointsOf(const MeshGrid& grid)
{
    // Copies GetCount() points starting at GetPoints(), so lattices can be compared point by point
    // with ==.
    return std::vector<PixelPoint>(grid.GetPoints(), grid.GetPoints() + grid.GetCount());
}

}  // namespace

class TestFunnyFace : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each Write takes the next number, giving f1.filter, f2.filter and so on. Fixtures never
    // overwrite one another, and every path is distinct, which the path comparisons rely on.
    int m_fileNumber = 0;

    // A short or failed write stops the whole run, since every later check would read a wrong
    // fixture.
    QString Write(const QByteArray& contents)
    {
        const QString path = m_dir.filePath(QString("f%1.filter").arg(++m_fileNumber));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write a fixture");
        return path;
    }

private slots:
    // A 100 by 50 area with step 10 gives 11 by 6 points, 66 in all. Width 101 needs a twelfth
    // column to reach past 100.
    void latticeShape()
    {
        MeshGrid grid;
        QVERIFY(grid.Create(100, 50, 10));
        QCOMPARE(grid.GetCols(), 11);
        QCOMPARE(grid.GetRows(), 6);
        QCOMPARE(grid.GetCount(), 66);
        QCOMPARE(grid.getGridPoint(3, 2), PixelPoint(30, 20));
        QVERIFY(grid.Create(101, 50, 10));
        QCOMPARE(grid.GetCols(), 12);
        // A point past the end is traced and answered with (0, 0).
        QTest::ignoreMessage(QtDebugMsg, "Error:MeshGrid::getGridPoint(int col=0,int row=6)\n");
        QCOMPARE(grid.getGridPoint(0, 6), PixelPoint());
        // Create with step 0 fails and leaves the previous lattice: 12 columns by 6 rows from the
        // 101 by 50 call, so 72 points.
        QVERIFY(!grid.Create(100, 50, 0));
        QCOMPARE(grid.GetCount(), 72);
    }

    // The area spans 2 x radius = 100 pixels along the lattice's longer side and keeps its aspect.
    // For centre (20, 10), it covers x -30..69 and y -40..59; dropping the last row and column and
    // clipping to the picture leaves QRect(0, 0, 69, 59).
    void identityFilterWritesAreaUnchanged_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("step");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QRect>("written");  // the area without its last row and column
        QTest::newRow("square lattice") << 100 << 100 << 10 << QPoint(100, 75) << QRect(50, 25, 99, 99);
        QTest::newRow("twice as wide: 100 x 50") << 200 << 100 << 50 << QPoint(100, 75) << QRect(50, 25, 99, 49);
        QTest::newRow("twice as tall: 50 x 100") << 100 << 200 << 50 << QPoint(100, 75) << QRect(50, 25, 49, 99);
        QTest::newRow("clipped at top-left") << 100 << 100 << 10 << QPoint(20, 10) << QRect(0, 0, 69, 59);
        QTest::newRow("clipped at bottom-right") << 100 << 100 << 10 << QPoint(190, 140) << QRect(140, 90, 60, 60);
    }
    void identityFilterWritesAreaUnchanged()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, step);
        QFETCH(QPoint, centre);
        QFETCH(QRect, written);
        const int w = 200, h = 150;
        FunnyFace face;
        face.LoadFilter(Write(RegularFilter(step, width, height)));
        const Frame src = PositionFrame(w, h);
        Frame dst(src.size(), kUnwritten);
        // An identity lattice moves no cell, yet the area is still copied pixel for pixel, and
        // nothing outside it is touched.
        face.Apply(src.data(), dst.data(), w, h, centre.x(), centre.y(), 50);
        QCOMPARE(face.GetMappedCells(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t expected = written.contains(x, y) ? src[std::size_t(y) * w + x] : kUnwritten;
                if (dst[std::size_t(y) * w + x] != expected)
                    QFAIL(qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
            }
    }

    // A 100-unit lattice mapped onto 100 pixels scales 1:1, so the 30-unit shift is 30 pixels.
    // Step 50 on 100 gives 3 by 3 points, hence 4 cells.
    void warpSamplesAndClampsAtBorder()
    {
        // Every source point 30 lattice units left of its target: with r = 50 and a
        // 100-unit lattice, each area pixel shows the pixel 30 to its left, and the
        // area at the left edge repeats column 0.
        const int w = 200, h = 150;
        FunnyFace face;
        face.LoadFilter(Write(RegularFilter(50, 100, 100, QPoint(-30, 0))));
        const Frame src = PositionFrame(w, h);
        Frame dst(src.size(), kUnwritten);
        face.Apply(src.data(), dst.data(), w, h, 50, 50, 50);
        QCOMPARE(face.GetMappedCells(), 4);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t expected = x < 99 && y < 99 ? src[std::size_t(y) * w + std::max(x - 30, 0)] : kUnwritten;
                if (dst[std::size_t(y) * w + x] != expected)
                    QFAIL(qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
            }
        // (100, 100) lies outside the area that ends at 99, so it keeps the fill value.
        QCOMPARE(dst[std::size_t(100) * w + 100], kUnwritten);
    }

    // 1000 by 1 units at radius 50 scales to 100 by 0.1 pixels, which is 0 rows. At radius 500 it
    // scales to 1000 by 1, and that single row is the unwritten last row.
    void areaOnePixelThinWritesNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("radius");
        QTest::newRow("1000 x 1: 100 x 0 pixels") << 1000 << 1 << 50;
        QTest::newRow("1 x 1000: 0 x 100 pixels") << 1 << 1000 << 50;
        QTest::newRow("1000 x 1: 1000 x 1 pixels") << 1000 << 1 << 500;
    }
    void areaOnePixelThinWritesNothing()
    {
        // Cells that move, so that the map is more than the identity; the area has
        // no pixel but its last row or column, which is never written.
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, radius);
        FunnyFace face;
        // The shift is only applied along a side longer than one unit, so the points still move
        // and cells are mapped.
        face.LoadFilter(Write(RegularFilter(1, width, height, QPoint(width > 1 ? -30 : 0, height > 1 ? -30 : 0))));
        QCOMPARE(face.GetSourceGrid().GetWidth(), width);
        const Frame src = PositionFrame(200, 150);
        Frame dst(src.size(), kUnwritten);
        face.Apply(src.data(), dst.data(), 200, 150, 100, 75, radius);
        QVERIFY(face.GetMappedCells() > 0);
        QVERIFY(std::all_of(dst.begin(), dst.end(), [](std::uint32_t p) { return p == kUnwritten; }));
    }

    void mapFollowsRadiusAndSize()
    {
        FunnyFace face;
        face.LoadFilter(Write(RegularFilter(50, 100, 100, QPoint(-30, 0))));
        const Frame src = PositionFrame(120, 90);
        Frame dst(src.size(), kUnwritten);
        // An area larger than the picture, its centre off the picture.
        face.Apply(src.data(), dst.data(), 120, 90, 130, -20, 100);
        // A new radius rebuilds the map: 30 of 100 units is now 42 of 140 pixels.
        face.Apply(src.data(), dst.data(), 120, 90, 60, 45, 70);
        // Radius 70 makes the area 140 pixels, so 30 of 100 units becomes 42 pixels, and (60, 45)
        // shows (60 - 42, 45).
        QCOMPARE(dst[45 * 120 + 60], src[45 * 120 + 18]);
        // Without a filter nothing is warped.
        FunnyFace empty;
        Frame untouched(src.size(), kUnwritten);
        empty.Apply(src.data(), untouched.data(), 120, 90, 60, 45, 50);
        QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](std::uint32_t p) { return p == kUnwritten; }));
    }

    // The bound below is stepsPerPixel x (area pixels + cells). Rows marked unwarped must leave
    // the picture as it was.
    void mapWorkIsBoundedByArea_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("warped");
        QTest::addColumn<int>("stepsPerPixel");  // the most the build may walk per area pixel and cell
        QTest::newRow("folded 8 x 8, step 1") << FoldedFilter(8) << false << 16;
        QTest::newRow("folded 16 x 16, step 1") << FoldedFilter(16) << false << 16;
        QTest::newRow("folded 128 x 128, step 1") << FoldedFilter(128) << false << 16;
        // Cells reaching far outside the area are walked only where they cross it.
        QTest::newRow("stretched past the area")
            << MovedFilter(10, 100, [](int x, int y) { return QPoint(3 * x - 100, 3 * y - 100); }) << true << 2;
        QTest::newRow("mirrored") << MovedFilter(10, 100, [](int x, int y) { return QPoint(100 - x, 100 - y); })
                                  << true << 2;
    }
    void mapWorkIsBoundedByArea()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, warped);
        QFETCH(int, stepsPerPixel);
        FunnyFace face;
        face.LoadFilter(Write(contents));
        const MeshGrid& grid = face.GetSourceGrid();
        QVERIFY(grid.GetCount() > 1);
        // A lattice of c by r points has (c - 1) x (r - 1) cells, counted in 64 bits.
        const long long cells = (grid.GetCols() - 1LL) * (grid.GetRows() - 1);
        // The largest distortion on the largest photo: an area of 1080 x 1080.
        const int w = 1600, h = 1200, radius = 540;
        const Frame src = PositionFrame(w, h);
        Frame dst = src;
        face.Apply(src.data(), dst.data(), w, h, w / 2, h / 2, radius);
        // 4 r^2 is the area's pixel count, (2 r)^2. For r = 540 that is 1,166,400, plus the cell
        // count.
        const long long bound = stepsPerPixel * (4LL * radius * radius + cells);
        QVERIFY2(face.GetMapSteps() <= bound, qPrintable(QString("%1 steps").arg(face.GetMapSteps())));
        // dst starts as a copy of src, so it differs only if some cell was mapped.
        QCOMPARE(face.GetMappedCells() > 0, warped);
        QCOMPARE(dst != src, warped);
    }

    // 100 by 100 with step 10 gives 121 points. The upper-case path selects the same filter, so
    // the stored path stays unchanged; the 50 by 50 file is a different filter, and it reloads to
    // 6 by 6 = 36 points.
    void sameFilterInOtherCaseIsNotReloaded()
    {
        FunnyFace face;
        const QString path = Write(RegularFilter(10, 100, 100));
        face.SelectFilter(path);
        QCOMPARE(face.GetSourceGrid().GetCount(), 121);
        face.SelectFilter(path.toUpper());
        QCOMPARE(face.GetFilterPath(), path);
        const QString other = Write(RegularFilter(10, 50, 50));
        face.SelectFilter(other);
        QCOMPARE(face.GetFilterPath(), other);
        QCOMPARE(face.GetSourceGrid().GetCount(), 36);
    }

    // 120 points are declared and given, but a 100 by 100 lattice with step 10 needs 121. The load
    // reports LengthMismatch, and both lattices fall back to the regular one, which maps no cell.
    // The target lattice takes the file's path as its name.
    void countMismatchLeavesRegularLattices()
    {
        FunnyFace face;
        QCOMPARE(face.LoadFilter(Write(RegularFilter(50, 100, 100, QPoint(-30, 0)))), FilterLoad::Loaded);
        std::vector<Point4> points = Points(100, 100, 10, QPoint(5, 5));
        points.pop_back();
        const QString path = Write(FilterText(10, 100, 100, 120, points));
        QCOMPARE(face.LoadFilter(path), FilterLoad::LengthMismatch);

        MeshGrid regular;
        regular.Create(100, 100, 10);
        QCOMPARE(face.GetSourceGrid().GetCols(), 11);
        QVERIFY(PointsOf(face.GetSourceGrid()) == PointsOf(regular));
        QVERIFY(PointsOf(face.GetTargetGrid()) == PointsOf(regular));
        QCOMPARE(face.GetTargetGrid().GetName(), path);
        const Frame src = PositionFrame(120, 90);
        Frame dst(src.size(), 0);
        face.Apply(src.data(), dst.data(), 120, 90, 60, 45, 40);
        QCOMPARE(face.GetMappedCells(), 0);
    }

    // Rows marked `told` must return LengthMismatch; every other row must return Unusable. A
    // keyword of 1009 + 15 = 1024 characters is refused.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("contents");  // null: no file at all
        QTest::addColumn<bool>("told");            // with the length message
        const std::vector<Point4> ok = Points(100, 100, 10);
        // This header has no trailing words on its lines, a blank line where the column heading
        // goes, and no points.
        const auto header = [](const char* step, const char* width, const char* height, const char* count) {
            return QByteArray("GRID_POINT_TYPE\n") + step + "\n0\n0\n" + width + "\n" + height + "\n" + count + "\n\n";
        };
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("no keyword") << FilterText(10, 100, 100, 121, ok, "GRID_POINT") << false;
        QTest::newRow("keyword of 1024 characters")
            << FilterText(10, 100, 100, 121, ok, QByteArray(1009, 'x') + "GRID_POINT_TYPE") << false;
        QTest::newRow("step 0") << FilterText(0, 100, 100, 121, ok) << false;
        QTest::newRow("negative step") << FilterText(-10, 100, 100, 121, ok) << false;
        QTest::newRow("negative width") << FilterText(10, -100, 100, 121, ok) << false;
        QTest::newRow("negative height") << FilterText(10, 100, -1, 121, ok) << false;
        QTest::newRow("huge width") << header("10", "2000000000", "100", "121") << false;
        // A 100000 by 100000 lattice with step 1 holds about 10^10 points, far past what a lattice
        // may hold.
        QTest::newRow("too many points") << header("1", "100000", "100000", "121") << false;
        QTest::newRow("negative count") << FilterText(10, 100, 100, -1, ok) << true;
        QTest::newRow("huge count") << FilterText(10, 100, 100, 2147483647, ok) << true;
        QTest::newRow("count beyond any lattice") << FilterText(10, 100, 100, kMaxGridPoints + 1, ok) << true;
        QTest::newRow("number beyond int") << header("10", "99999999999", "100", "121") << false;
        QTest::newRow("text for a number") << header("ten", "100", "100", "121") << false;
        QTest::newRow("header cut short") << QByteArray("GRID_POINT_TYPE\n10\n0\n0\n") << false;
        QTest::newRow("points cut short") << FilterText(10, 100, 100, 121, std::vector<Point4>(ok.begin(), ok.begin() + 60)) << false;
        std::vector<Point4> far = ok;
        // A single target point moved to x = 100000, far outside the 100-unit lattice.
        far[50][2] = 100000;
        QTest::newRow("point far outside") << FilterText(10, 100, 100, 121, far) << false;
    }
    // The step-50 lattice is loaded first, so a refused file can be seen to leave it in place.
    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, told);
        FunnyFace face;
        face.LoadFilter(Write(RegularFilter(50, 100, 100, QPoint(-30, 0))));
        const std::vector<PixelPoint> source = PointsOf(face.GetSourceGrid());
        const std::vector<PixelPoint> target = PointsOf(face.GetTargetGrid());

        // A null QByteArray stands for no file: the path names a file that is never written.
        const QString path = contents.isNull() ? m_dir.filePath("absent.filter") : Write(contents);
        QCOMPARE(face.LoadFilter(path), told ? FilterLoad::LengthMismatch : FilterLoad::Unusable);
        // The refused file's path is still stored, while the lattices stay those of the earlier
        // load.
        QCOMPARE(face.GetFilterPath(), path);
        QCOMPARE(face.GetSourceGrid().GetWidth(), 100);
        QCOMPARE(face.GetSourceGrid().GetStep(), 50);
        QVERIFY(PointsOf(face.GetSourceGrid()) == source);
        QVERIFY(PointsOf(face.GetTargetGrid()) == target);
        // The map was dropped and is built again from the kept lattices.
        const Frame src = PositionFrame(120, 90);
        Frame dst(src.size(), 0);
        face.Apply(src.data(), dst.data(), 120, 90, 60, 45, 40);
        // The kept step-50 lattice has 2 by 2 cells, all of them mapped again.
        QCOMPARE(face.GetMappedCells(), 4);
    }

    void keywordUpTo1023CharactersIsRead()
    {
        FunnyFace face;
        // 1008 + 15 = 1023 characters is the longest keyword that is still read; the 121 points
        // prove it.
        face.LoadFilter(Write(FilterText(10, 100, 100, 121, Points(100, 100, 10), QByteArray(1008, 'x') + "GRID_POINT_TYPE")));
        QCOMPARE(face.GetSourceGrid().GetCount(), 121);
    }
};

// QTEST_MAIN creates the application object the test class needs and runs each private slot in
// turn.
QTEST_MAIN(TestFunnyFace)
#include "tst_funnyface.moc"
