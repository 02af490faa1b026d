// Reading ".filter" files: a keyword, six header integers, a skipped line, then
// four integers per lattice point. Every value is checked against what a lattice
// can hold before anything is allocated or replaced.
#include "FunnyFace.h"


#include <QFile>
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLineCapacity = 1024;  // a token or a discarded line rest, with its terminator

class FilterReader {
public:
    explicit FilterReader(const QString& path) : m_file(std::fopen(QFile::encodeName(path).constData(), "rb")) {}
    bool IsOpen() const { return m_file != nullptr; }

    // The next whitespace-delimited word; false at the end of the file or when it
    // is longer than a line buffer holds.
    bool ReadToken(std::string& token)
    {
        SkipSpace();
        token.clear();
        int c;
        while ((c = std::fgetc(m_file.get())) != EOF && !std::isspace(c)) {
            if (token.size() == kLineCapacity - 1)
                return false;
            token.push_back(char(c));
        }
        return !token.empty();
    }

    // A decimal integer with an optional sign after white space and line ends;
    // false when there is none or it does not fit an int.
    bool ReadInt(int& value)
    {
        SkipSpace();
        int c = std::fgetc(m_file.get());
        const bool negative = c == '-';
        if (c == '-' || c == '+')
            c = std::fgetc(m_file.get());
        long long magnitude = 0;
        int digits = 0;
        for (; c != EOF && std::isdigit(c); c = std::fgetc(m_file.get()), ++digits) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > (long long)INT_MAX + 1)
                return false;
        }
        if (c != EOF)
            std::ungetc(c, m_file.get());
        const long long v = negative ? -magnitude : magnitude;
        if (digits == 0 || v > INT_MAX || v < INT_MIN)
            return false;
        value = int(v);
        return true;
    }

    // Discards the rest of the line, at most one line buffer's worth.
    void SkipLine()
    {
        int c;
        for (int n = 0; n < kLineCapacity - 1 && (c = std::fgetc(m_file.get())) != EOF; ++n) {
            if (c == '\n')
                return;
        }
    }

private:
    void SkipSpace()
    {
        int c;
        while ((c = std::fgetc(m_file.get())) != EOF && std::isspace(c)) {
        }
        if (c != EOF)
            std::ungetc(c, m_file.get());
    }

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};

struct FilterHeader {
    int step = 0;
    int width = 0;
    int height = 0;
    int count = 0;
};

bool ReadHeader(FilterReader& reader, FilterHeader& header)
{
    std::string keyword;
    if (!reader.ReadToken(keyword) || keyword.find("GRID_POINT_TYPE") == std::string::npos)
        return false;
    int values[6];
    for (int& v : values) {
        if (!reader.ReadInt(v))
            return false;
        reader.SkipLine();
    }
    reader.SkipLine();
    header = {values[0], values[3], values[4], values[5]};
    return MeshGrid::PointCount(header.width, header.height, header.step) >= 0;
}

// A coordinate within one lattice extent beyond either side keeps the warp's
// arithmetic and its work bounded.
bool InReach(int value, int extent)
{
    return value >= -(long long)extent && value <= 2LL * extent;
}

bool ReadPoint(FilterReader& reader, const MeshGrid& grid, PixelPoint& source, PixelPoint& target)
{
    return reader.ReadInt(source.x) && reader.ReadInt(source.y) && reader.ReadInt(target.x)
        && reader.ReadInt(target.y) && InReach(source.x, grid.GetWidth()) && InReach(source.y, grid.GetHeight())
        && InReach(target.x, grid.GetWidth()) && InReach(target.y, grid.GetHeight());
}

}  // namespace

FilterLoad FunnyFace::LoadFilter(const QString& path)
{
    m_filterPath = path;
    m_map.clear();

    FilterReader reader(path);
    FilterHeader header;
    if (!reader.IsOpen() || !ReadHeader(reader, header))
        return FilterLoad::Unusable;
    // A count no lattice can hold does not fit this one either, so it is told as
    // such; the file is refused all the same.
    if (header.count < 0 || header.count > kMaxGridPoints)
        return FilterLoad::LengthMismatch;

    MeshGrid source;
    MeshGrid target;
    source.Create(header.width, header.height, header.step);
    target.Create(header.width, header.height, header.step);
    target.SetName(path);
    const bool fits = header.count == source.GetCount();
    if (fits) {
        for (int i = 0; i < header.count; ++i) {
            if (!ReadPoint(reader, source, source.GetPoints()[i], target.GetPoints()[i]))
                return FilterLoad::Unusable;
        }
    }
    m_source = std::move(source);
    m_target = std::move(target);
    return fits ? FilterLoad::Loaded : FilterLoad::LengthMismatch;
}

FilterLoad FunnyFace::SelectFilter(const QString& path)
{
    if (path.compare(m_filterPath, Qt::CaseInsensitive) == 0)
        return FilterLoad::Loaded;
    return LoadFilter(path);
}
