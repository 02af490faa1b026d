#include "image/AnimatedGif.h"

#include <allheaders.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Frames the palette is taken from, spread over the loop, each at half size.
constexpr int kPaletteSamples = 8;
// The last index stays free for "unchanged since the last frame".
constexpr int kPaletteColours = 255;
constexpr GifByteType kTransparentIndex = 255;
// Colour cells of 4 x 4 x 4 levels between the frame and the palette.
constexpr int kCubeLevel = 6;
// How far the ordered dither moves each channel, from -half to +half: about
// the distance between neighbouring palette colours in a smooth sky.
constexpr int kDitherSpread = 12;
// Frames mapped ahead of the one being written, so that mapping runs on the
// other core; the size of a frame is known this many frames after it is made.
constexpr int kLag = 2;
// Frames mapped and waiting for the writer, at most.
constexpr std::size_t kPipeDepth = 4;

// How a frame is mapped, from the truest to the cheapest. `colours` of the
// palette's are used, with the dither at `dither` sixteenths of its spread
// (wider for fewer colours, which lie farther apart).
// A changed pixel whose shown colour is within `keep` of the colour aimed at
// there stays, and one within `run` of its left neighbour's colour takes that
// colour, which compresses far better (both are sums of the three channels'
// differences). Each row is mapped in cells `cell` pixels wide, as their
// average colour: GIF's compression reads the picture row by row, so equal
// neighbours in a row are what it packs best. The first step is what the eye
// does not see; the later ones are taken only to keep a detailed photo's file
// within its budget.
struct Loss {
    int colours;
    int dither;
    int keep;
    int run;
    int cell;
};
constexpr Loss kLossSteps[] = {
    {255, 16, 12, 0, 1},  {255, 16, 16, 12, 1}, {255, 16, 20, 24, 1}, {255, 16, 24, 40, 1}, {255, 16, 24, 32, 2},
    {64, 24, 32, 48, 2},  {64, 24, 32, 48, 3},  {64, 24, 32, 48, 4},  {32, 32, 40, 64, 4},
};
constexpr int kLossStepCount = int(std::size(kLossSteps));

// The dither is at full strength where a pixel is this close to its neighbours
// on the left (a cell away) and above together (sums of the channels'
// differences), and fades out up to the second: a smooth sky needs it against
// banding, detail hides the banding by itself, and there the dither only adds
// noise that costs bytes.
constexpr int kDitherFullBelow = 24;
constexpr int kDitherNoneAbove = 72;

using Indices = std::vector<GifByteType>;

// The ordered dither's offset for each place of an 8 x 8 tile, from Bayer's matrix.
const std::array<int, 8>& DitherRow(int y)
{
    static const std::array<std::array<int, 8>, 8> kOffsets = [] {
        constexpr int kBayer[8][8] = {
            {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
            {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
            {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
            {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
        };
        std::array<std::array<int, 8>, 8> offsets{};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                offsets[y][x] = (kBayer[y][x] * 2 - 63) * kDitherSpread / 128;
        return offsets;
    }();
    return kOffsets[y & 7];
}

// `frame` with each run of `cell` pixels of a row as their average colour.
QImage AverageCells(const QImage& frame, int cell)
{
    QImage cells(frame.size(), QImage::Format_RGB32);
    const int w = frame.width();
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(cells.scanLine(y));
        for (int left = 0; left < w; left += cell) {
            const int right = std::min(left + cell, w);
            int r = 0, g = 0, b = 0;
            for (int x = left; x < right; ++x) {
                r += (row[x] >> 16) & 0xFF;
                g += (row[x] >> 8) & 0xFF;
                b += row[x] & 0xFF;
            }
            const int n = right - left;
            std::fill(out + left, out + right, 0xFF000000u | std::uint32_t((r / n) << 16 | (g / n) << 8 | b / n));
        }
    }
    return cells;
}

struct LeptPix {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, LeptPix>;

struct LeptFree {
    void operator()(void* data) const { lept_free(data); }
};

// One palette for the whole loop, and the mapping of any colour to its index.
// A frame may also keep to fewer of the palette's colours, which compresses
// better: the median cut of the same sample into that many colours, each taken
// as its nearest colour of the palette.
class Palette {
public:
    // From the median cut of a montage of sampled frames, which is kept for
    // fewer colours later; false when it failed.
    bool Build(PixPtr montage)
    {
        m_montage = std::move(montage);
        const PixPtr quantized(pixMedianCutQuantGeneral(m_montage.get(), 0, 8, kPaletteColours, 6, 0, 0));
        PIXCMAP* cmap = quantized ? pixGetColormap(quantized.get()) : nullptr;
        const int count = cmap ? pixcmapGetCount(cmap) : 0;
        if (count == 0)
            return false;
        m_colours.fill(GifColorType{0, 0, 0});
        for (int i = 0; i < count; ++i) {
            int r = 0, g = 0, b = 0;
            pixcmapGetColor(cmap, i, &r, &g, &b);
            m_colours[i] = GifColorType{GifByteType(r), GifByteType(g), GifByteType(b)};
        }
        m_count = count;
        l_uint32 *rtab = nullptr, *gtab = nullptr, *btab = nullptr;
        if (makeRGBToIndexTables(kCubeLevel, &rtab, &gtab, &btab) != 0)
            return false;
        const std::unique_ptr<l_uint32, LeptFree> r(rtab), g(gtab), b(btab);
        std::copy(rtab, rtab + 256, m_red.begin());
        std::copy(gtab, gtab + 256, m_green.begin());
        std::copy(btab, btab + 256, m_blue.begin());
        return MakeLookup(cmap, m_luts[kPaletteColours]);
    }

    const std::array<GifColorType, 256>& Colours() const { return m_colours; }

    // The indices of an RGB32 frame in the step's number of colours, with an
    // 8 x 8 ordered dither of the step's strength (one offset for each cell of
    // the step), and the colour aimed at for each pixel. The dither depends on
    // the place and the nearest neighbours alone, so a pixel that keeps its
    // colour amid neighbours that keep theirs keeps its index.
    void Map(const QImage& frame, const Loss& loss, Indices& out, std::vector<std::uint32_t>& aims)
    {
        const std::vector<GifByteType>& lut = Lookup(loss.colours);
        const int cell = loss.cell;
        const int w = frame.width(), h = frame.height();
        out.resize(std::size_t(w) * h);
        aims.resize(out.size());
        constexpr int kFade = kDitherNoneAbove - kDitherFullBelow;
        // The full dither's offset at each place of the 8 rows of the pattern.
        m_offsets.resize(std::size_t(8) * w);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < w; ++x)
                m_offsets[std::size_t(y) * w + x] = DitherRow(y)[(x / cell) & 7] * loss.dither;
        m_contrast.resize(std::size_t(4) * w);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
            GifByteType* dst = out.data() + std::size_t(y) * w;
            std::uint32_t* aim = aims.data() + std::size_t(y) * w;
            const int* offset = m_offsets.data() + std::size_t(y & 7) * w;
            Contrast(frame, y, cell);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                int d = 0;
                if (offset[x] != 0) {
                    const std::uint16_t* c = m_contrast.data() + 4 * std::size_t(x);
                    const int flatness = std::clamp(kDitherNoneAbove - (c[0] + c[1] + c[2] + c[3]), 0, kFade);
                    d = offset[x] * flatness / (16 * kFade);
                }
                const auto channel = [d](std::uint32_t c) { return std::clamp(int(c & 0xFF) + d, 0, 255); };
                const int r = channel(p >> 16), g = channel(p >> 8), b = channel(p);
                aim[x] = std::uint32_t(r << 16 | g << 8 | b);
                dst[x] = lut[m_red[r] | m_green[g] | m_blue[b]];
            }
        }
    }

private:
    // For each byte of row `y`, its differences from the same byte a cell to
    // the left and the one above, added (RGB32's fourth byte is always 0xFF and
    // adds nothing). Byte by byte, which the compiler makes vector code of.
    void Contrast(const QImage& frame, int y, int cell)
    {
        const uchar* row = frame.constScanLine(y);
        const uchar* above = frame.constScanLine(std::max(y - 1, 0));
        const int bytes = 4 * frame.width(), shift = std::min(4 * cell, bytes);
        std::uint16_t* contrast = m_contrast.data();
        for (int i = 0; i < shift; ++i)
            contrast[i] = std::uint16_t(std::abs(row[i] - row[i % 4]) + std::abs(row[i] - above[i]));
        for (int i = shift; i < bytes; ++i)
            contrast[i] = std::uint16_t(std::abs(row[i] - row[i - shift]) + std::abs(row[i] - above[i]));
    }

    // The palette's index for each colour cell, from the colours of `cmap`,
    // each taken as its nearest colour of the palette.
    bool MakeLookup(PIXCMAP* cmap, std::vector<GifByteType>& lut) const
    {
        const std::unique_ptr<l_int32, LeptFree> cells(pixcmapToOctcubeLUT(cmap, kCubeLevel, L_EUCLIDEAN_DISTANCE));
        if (!cells)
            return false;
        const int count = pixcmapGetCount(cmap);
        std::vector<GifByteType> nearest(std::size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            int r = 0, g = 0, b = 0;
            pixcmapGetColor(cmap, i, &r, &g, &b);
            int best = INT_MAX;
            for (int j = 0; j < m_count; ++j) {
                const GifColorType& c = m_colours[j];
                const int distance = (r - c.Red) * (r - c.Red) + (g - c.Green) * (g - c.Green) + (b - c.Blue) * (b - c.Blue);
                if (distance < best) {
                    best = distance;
                    nearest[i] = GifByteType(j);
                }
            }
        }
        lut.resize(std::size_t(1) << (3 * kCubeLevel));
        for (std::size_t i = 0; i < lut.size(); ++i)
            lut[i] = nearest[std::size_t(cells.get()[i])];
        return true;
    }

    // The lookup for `colours` colours, made the first time it is asked for;
    // the whole palette's when the median cut fails.
    const std::vector<GifByteType>& Lookup(int colours)
    {
        std::vector<GifByteType>& lut = m_luts[colours];
        if (lut.empty()) {
            const PixPtr quantized(pixMedianCutQuantGeneral(m_montage.get(), 0, 8, colours, 6, 0, 0));
            PIXCMAP* cmap = quantized ? pixGetColormap(quantized.get()) : nullptr;
            if (!cmap || pixcmapGetCount(cmap) == 0 || !MakeLookup(cmap, lut))
                lut = m_luts[kPaletteColours];
        }
        return lut;
    }

    PixPtr m_montage;
    std::vector<int> m_offsets;
    std::vector<std::uint16_t> m_contrast;
    std::array<GifColorType, 256> m_colours{};
    int m_count = 0;
    std::map<int, std::vector<GifByteType>> m_luts;
    std::array<l_uint32, 256> m_red{}, m_green{}, m_blue{};
};

// Half-size copies of frames spread over the loop, one above the other, as
// Leptonica's 0xRRGGBB00 words.
PixPtr SampleMontage(FrameSequence& frames, const GifProgress& progress, int total, const std::atomic<bool>& cancel)
{
    const int count = frames.Count();
    const QSize size = frames.Size();
    const int samples = std::min(count, kPaletteSamples);
    const int sw = std::max(1, size.width() / 2), sh = std::max(1, size.height() / 2);
    PixPtr montage(pixCreate(sw, sh * samples, 32));
    if (!montage)
        return nullptr;
    const int wpl = pixGetWpl(montage.get());
    l_uint32* data = pixGetData(montage.get());
    frames.Rewind();
    int taken = 0;
    for (int i = 0; i < count && taken < samples; ++i) {
        if (cancel.load())
            return nullptr;
        QImage frame = frames.Next();
        if (progress)
            progress(i + 1, total);
        if (i != taken * count / samples)
            continue;
        for (int y = 0; y < sh; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(std::min(2 * y, size.height() - 1)));
            l_uint32* dst = data + std::size_t(taken * sh + y) * wpl;
            for (int x = 0; x < sw; ++x)
                dst[x] = src[std::min(2 * x, size.width() - 1)] << 8;
        }
        ++taken;
    }
    return montage;
}

// The part of a frame that is written: the box around what changed, with the
// pixels inside it that need no change set to the transparent index. An
// unchanged frame is one transparent pixel, which still takes its turn.
struct FramePatch {
    Indices pixels;
    int left = 0, top = 0, width = 1, height = 1;
    bool transparent = false;
};

// Frames handed from the mapping thread to the writing one, in order, and the
// size of the file after each frame written.
class FramePipe {
public:
    void Push(FramePatch frame)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_frames.size() < kPipeDepth || m_closed; });
        m_frames.push_back(std::move(frame));
        m_changed.notify_all();
    }
    // The next frame, or nothing once the pipe is closed and empty.
    std::optional<FramePatch> Pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_frames.empty() || m_closed; });
        if (m_frames.empty())
            return std::nullopt;
        FramePatch frame = std::move(m_frames.front());
        m_frames.pop_front();
        m_changed.notify_all();
        return frame;
    }
    void Written(qsizetype bytes)
    {
        std::lock_guard lock(m_mutex);
        m_sizes.push_back(bytes);
        m_changed.notify_all();
    }
    // The file's size after frame `index`, once it is written; waits until then.
    // Nothing when the pipe was closed first.
    std::optional<qsizetype> SizeAfter(int index)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return int(m_sizes.size()) > index || m_closed; });
        return int(m_sizes.size()) > index ? std::optional(m_sizes[index]) : std::nullopt;
    }
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<FramePatch> m_frames;
    std::vector<qsizetype> m_sizes;
    bool m_closed = false;
};

int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// giflib's encoder on a growing buffer.
class GifStream {
public:
    GifStream(QSize size, const Palette& palette)
    {
        int error = 0;
        m_gif = EGifOpen(&m_bytes, AppendToBuffer, &error);
        if (!m_gif)
            return;
        EGifSetGifVersion(m_gif, true);
        ColorMapObject* map = GifMakeMapObject(256, palette.Colours().data());
        m_ok = map && EGifPutScreenDesc(m_gif, size.width(), size.height(), 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
        // The application extension that makes viewers play the loop for ever.
        static const GifByteType kLoopForever[] = {1, 0, 0};
        m_ok = m_ok && EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
               && EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_OK
               && EGifPutExtensionBlock(m_gif, 3, kLoopForever) == GIF_OK
               && EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }
    ~GifStream()
    {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    // Writes the rectangle of `pixels` (a frame `stride` wide) at (left, top).
    void PutFrame(const GifByteType* pixels, int stride, int left, int top, int width, int height, int delayCs,
                  bool transparent)
    {
        if (!m_ok)
            return;
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delayCs;
        control.TransparentColor = transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        m_ok = EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK
               && EGifPutImageDesc(m_gif, left, top, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; m_ok && y < height; ++y)
            m_ok = EGifPutLine(m_gif, const_cast<GifByteType*>(pixels + std::size_t(top + y) * stride + left), width)
                   == GIF_OK;
    }

    // What is written so far, but for the bytes giflib still holds.
    qsizetype Size() const { return m_bytes.size(); }

    // The finished file, or nothing when giflib failed.
    QByteArray Finish()
    {
        const bool closed = EGifCloseFile(m_gif, nullptr) == GIF_OK;
        m_gif = nullptr;
        return m_ok && closed ? m_bytes : QByteArray();
    }

private:
    QByteArray m_bytes;
    GifFileType* m_gif = nullptr;
    bool m_ok = false;
};

// What the viewer shows after each frame, as indices, and the choice of what a
// new frame must change in it. A pixel whose new colour is close to the colour
// shown there is left as it is: the dither would otherwise swap it between
// neighbouring colours of a smooth sky from frame to frame.
class ShownPicture {
public:
    explicit ShownPicture(const Palette& palette) : m_palette(palette) {}

    // `indices` are the frame's own and `aims` the colours they were mapped
    // from, both from Palette::Map.
    FramePatch Update(QSize size, Indices indices, const std::vector<std::uint32_t>& aims, Loss loss)
    {
        const int w = size.width(), h = size.height();
        FramePatch patch;
        if (m_shown.empty()) {
            m_shown = indices;
            patch.pixels = std::move(indices);
            patch.width = w;
            patch.height = h;
            return patch;
        }
        const auto& colours = m_palette.Colours();
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* aim = aims.data() + std::size_t(y) * w;
            GifByteType* next = indices.data() + std::size_t(y) * w;
            GifByteType* shown = m_shown.data() + std::size_t(y) * w;
            int first = w, last = -1;
            int run = -1;  // the index of the pixel to the left, when it is written
            for (int x = 0; x < w; ++x) {
                if (next[x] != shown[x]) {
                    // Measured from the colour the dither aims at here, so that what
                    // stays keeps the dither's pattern and no contours form.
                    const int r = int(aim[x] >> 16), g = int((aim[x] >> 8) & 0xFF), b = int(aim[x] & 0xFF);
                    const auto dist = [r, g, b](const GifColorType& c) {
                        return std::abs(r - c.Red) + std::abs(g - c.Green) + std::abs(b - c.Blue);
                    };
                    // Nor is a pixel changed to a colour no nearer than the one shown,
                    // which the frames with fewer colours would often do.
                    const int shownDistance = dist(colours[shown[x]]);
                    if (shownDistance > loss.keep && shownDistance > dist(colours[next[x]])) {
                        if (run >= 0 && dist(colours[run]) <= loss.run)
                            next[x] = GifByteType(run);
                        run = next[x];
                        shown[x] = next[x];
                        first = std::min(first, x);
                        last = x;
                        continue;
                    }
                }
                next[x] = kTransparentIndex;
                run = -1;
            }
            if (last >= 0) {
                left = std::min(left, first);
                right = std::max(right, last);
                top = std::min(top, y);
                bottom = y;
            }
        }
        patch.transparent = true;
        patch.pixels = std::move(indices);
        if (bottom < 0) {
            patch.pixels[0] = kTransparentIndex;
            return patch;
        }
        patch.left = left;
        patch.top = top;
        patch.width = right - left + 1;
        patch.height = bottom - top + 1;
        return patch;
    }

private:
    const Palette& m_palette;
    Indices m_shown;
};

// Chooses each frame's loss step from the sizes of the frames written before
// it, so that the budget spreads evenly over the loop: a step up when the last
// frame known took more than its share of what is left of the budget (two when
// it took half as much again, three when twice as much), a step down when the
// last two took well under. The first frame after a change of step rewrites
// much of the picture, so the sizes only tell what the step in use costs from
// its second frame on. It looks only at frames kLag or more behind, which are
// always written by then, so a file comes out the same however the threads run.
class LossControl {
public:
    // Aims a little under the budget: the frames in flight were chosen before
    // the last sizes were known.
    LossControl(qsizetype budget, int count) : m_budget(budget - budget / 16), m_count(count) {}

    Loss ForFrame(int index, FramePipe& pipe)
    {
        m_steps.push_back(Choose(index, pipe));
        return kLossSteps[m_steps.back()];
    }

private:
    int Choose(int index, FramePipe& pipe)
    {
        const int known = index - kLag;
        if (m_budget <= 0 || known < 1)
            return m_step;
        int atStep = 0;  // known frames mapped at the step in use, up to three
        while (atStep < 3 && known - atStep >= 1 && m_steps[known - atStep] == m_step)
            ++atStep;
        if (atStep < 2)
            return m_step;
        const std::optional<qsizetype> after = pipe.SizeAfter(known);
        const std::optional<qsizetype> before = pipe.SizeAfter(known - 1);
        const std::optional<qsizetype> twoBefore = pipe.SizeAfter(known - 2);
        if (!after || !before || !twoBefore)
            return m_step;
        const qsizetype last = *after - *before;
        const qsizetype share = std::max<qsizetype>(0, m_budget - *after) / std::max(1, m_count - 1 - known);
        if (last > 2 * share)
            m_step += 3;
        else if (last > share + share / 2)
            m_step += 2;
        else if (last > share)
            ++m_step;
        else if (atStep == 3 && *after - *twoBefore < share * 4 / 3)
            --m_step;
        m_step = std::clamp(m_step, 0, kLossStepCount - 1);
        return m_step;
    }

    qsizetype m_budget;
    int m_count;
    int m_step = 0;
    std::vector<int> m_steps;  // the step each frame was mapped at
};

// The most bytes a patch can take: LZW writes at most one code of 12 bits a
// pixel, in sub-blocks of 255 bytes, after the frame's extension and descriptor.
qsizetype WorstBytes(const FramePatch& patch)
{
    const qsizetype data = qsizetype(patch.width) * patch.height * 3 / 2 + 2;
    return data + data / 255 + 32;
}

// What an unchanged frame takes, and what giflib may hold back of what it wrote.
constexpr qsizetype kHeldFrameBytes = 32;
constexpr qsizetype kHeldBack = 512;

// Whether frame `written` of `count` fits in the budget, beside an unchanged
// frame for each one after it. Only a frame that might not is compressed on
// its own first to know its size.
bool FrameFits(const FramePatch& patch, GifStream& gif, QSize size, const Palette& palette,
               const GifSettings& settings, int written, int count)
{
    const qsizetype room = settings.byteBudget - gif.Size() - kHeldFrameBytes * (count - written - 1) - kHeldBack;
    if (settings.byteBudget <= 0 || WorstBytes(patch) <= room)
        return true;
    GifStream trial(size, palette);
    const qsizetype start = trial.Size();
    trial.PutFrame(patch.pixels.data(), size.width(), patch.left, patch.top, patch.width, patch.height,
                   settings.delayCs, patch.transparent);
    return trial.Size() - start <= room;
}

} // namespace

QByteArray EncodeAnimatedGif(FrameSequence& frames, const GifSettings& settings, const GifProgress& progress,
                             const std::atomic<bool>& cancel)
{
    const int count = frames.Count();
    const QSize size = frames.Size();
    if (count <= 0 || size.isEmpty())
        return QByteArray();
    // Sampling makes every frame once more but does little else: a fifth of the bar.
    constexpr int kWriteSteps = 4;
    const int total = count * (1 + kWriteSteps);
    Palette palette;
    {
        PixPtr montage = SampleMontage(frames, progress, total, cancel);
        if (!montage || !palette.Build(std::move(montage)))
            return QByteArray();
    }

    GifStream gif(size, palette);
    FramePipe pipe;
    // The writer compresses each frame while the next ones are made and mapped
    // on this thread.
    std::thread writer([&] {
        int written = 0;
        // Once a frame does not fit in what is left of the budget, beside an
        // unchanged frame for each one after it, the rest of the loop holds the
        // picture: the file never outgrows its budget whatever the photo.
        bool holding = false;
        while (std::optional<FramePatch> patch = pipe.Pop()) {
            holding = holding
                      || (written > 0 && !cancel.load()
                          && !FrameFits(*patch, gif, size, palette, settings, written, count));
            if (holding)
                *patch = FramePatch{Indices{kTransparentIndex}, 0, 0, 1, 1, true};
            if (!cancel.load())
                gif.PutFrame(patch->pixels.data(), size.width(), patch->left, patch->top, patch->width,
                             patch->height, settings.delayCs, patch->transparent);
            pipe.Written(gif.Size());
            ++written;
            if (progress)
                progress(count + written * kWriteSteps, total);
        }
    });
    ShownPicture shown(palette);
    LossControl loss(settings.byteBudget, count);
    Indices indices;
    std::vector<std::uint32_t> aims;
    frames.Rewind();
    for (int i = 0; i < count && !cancel.load(); ++i) {
        const Loss step = loss.ForFrame(i, pipe);
        const QImage frame = step.cell > 1 ? AverageCells(frames.Next(), step.cell) : frames.Next();
        palette.Map(frame, step, indices, aims);
        pipe.Push(shown.Update(size, std::move(indices), aims, step));
    }
    pipe.Close();
    writer.join();
    if (cancel.load())
        return QByteArray();
    return gif.Finish();
}

GifResult WriteAnimatedGif(const QString& path, FrameSequence& frames, const GifSettings& settings,
                           const GifProgress& progress, const std::atomic<bool>& cancel)
{
    const QByteArray bytes = EncodeAnimatedGif(frames, settings, progress, cancel);
    if (cancel.load())
        return {GifOutcome::Cancelled};
    if (bytes.isEmpty())
        return {GifOutcome::Failed, SaveError::Other};
    const SaveError error = ReplaceFileWith(path, bytes);
    return {error == SaveError::None ? GifOutcome::Written : GifOutcome::Failed, error};
}
