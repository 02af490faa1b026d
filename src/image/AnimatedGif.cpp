#include "image/AnimatedGif.h"

#include <allheaders.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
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

// How much a changed frame may differ from its true colours, as sums of the
// three channels' differences: a pixel whose shown colour is within `keep` of
// the colour the dither aims at there stays, and one within `run` of its left
// neighbour's colour takes that colour, which compresses far better. The first step is what the eye does not see; later
// steps are taken only to keep a detailed photo's file within its budget.
struct Loss {
    int keep;
    int run;
};
constexpr Loss kLossSteps[] = {{12, 0}, {24, 12}, {32, 24}, {40, 48}, {48, 96}};
constexpr int kLossStepCount = int(std::size(kLossSteps));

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

struct LeptPix {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, LeptPix>;

struct LeptFree {
    void operator()(void* data) const { lept_free(data); }
};

// One palette for the whole loop, and the mapping of any colour to its index.
class Palette {
public:
    // From the median cut of a montage of sampled frames; false when it failed.
    bool Build(PIX* montage)
    {
        const PixPtr quantized(pixMedianCutQuantGeneral(montage, 0, 8, kPaletteColours, 6, 0, 0));
        if (!quantized)
            return false;
        PIXCMAP* cmap = pixGetColormap(quantized.get());
        const int count = cmap ? pixcmapGetCount(cmap) : 0;
        if (count == 0)
            return false;
        m_colours.fill(GifColorType{0, 0, 0});
        for (int i = 0; i < count; ++i) {
            int r = 0, g = 0, b = 0;
            pixcmapGetColor(cmap, i, &r, &g, &b);
            m_colours[i] = GifColorType{GifByteType(r), GifByteType(g), GifByteType(b)};
        }
        const std::unique_ptr<l_int32, LeptFree> lut(pixcmapToOctcubeLUT(cmap, kCubeLevel, L_EUCLIDEAN_DISTANCE));
        l_uint32 *rtab = nullptr, *gtab = nullptr, *btab = nullptr;
        if (!lut || makeRGBToIndexTables(kCubeLevel, &rtab, &gtab, &btab) != 0)
            return false;
        const std::unique_ptr<l_uint32, LeptFree> r(rtab), g(gtab), b(btab);
        m_lut.assign(lut.get(), lut.get() + (std::size_t(1) << (3 * kCubeLevel)));
        std::copy(rtab, rtab + 256, m_red.begin());
        std::copy(gtab, gtab + 256, m_green.begin());
        std::copy(btab, btab + 256, m_blue.begin());
        return true;
    }

    const std::array<GifColorType, 256>& Colours() const { return m_colours; }

    // The indices of an RGB32 frame, with an 8 x 8 ordered dither: it depends on
    // the place alone, so a pixel that keeps its colour keeps its index.
    void Map(const QImage& frame, Indices& out) const
    {
        const int w = frame.width(), h = frame.height();
        out.resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
            GifByteType* dst = out.data() + std::size_t(y) * w;
            const std::array<int, 8>& offset = DitherRow(y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                const int d = offset[x & 7];
                const auto channel = [d](std::uint32_t c) { return std::clamp(int(c & 0xFF) + d, 0, 255); };
                dst[x] = GifByteType(m_lut[m_red[channel(p >> 16)] | m_green[channel(p >> 8)] | m_blue[channel(p)]]);
            }
        }
    }

private:
    std::array<GifColorType, 256> m_colours{};
    std::vector<l_int32> m_lut;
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

    // `indices` are the frame's own, mapped from `frame`.
    FramePatch Update(const QImage& frame, Indices indices, Loss loss)
    {
        const int w = frame.width(), h = frame.height();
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
            const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
            GifByteType* next = indices.data() + std::size_t(y) * w;
            GifByteType* shown = m_shown.data() + std::size_t(y) * w;
            int first = w, last = -1;
            const std::array<int, 8>& offset = DitherRow(y);
            int run = -1;  // the index of the pixel to the left, when it is written
            for (int x = 0; x < w; ++x) {
                if (next[x] != shown[x]) {
                    // Measured from the colour the dither aims at here, so that what
                    // stays keeps the dither's pattern and no contours form.
                    const std::uint32_t p = row[x];
                    const int d = offset[x & 7];
                    const int r = std::clamp(int((p >> 16) & 0xFF) + d, 0, 255);
                    const int g = std::clamp(int((p >> 8) & 0xFF) + d, 0, 255);
                    const int b = std::clamp(int(p & 0xFF) + d, 0, 255);
                    const auto dist = [r, g, b](const GifColorType& c) {
                        return std::abs(r - c.Red) + std::abs(g - c.Green) + std::abs(b - c.Blue);
                    };
                    if (dist(colours[shown[x]]) > loss.keep) {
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
// it: a step up when the last one took more than its share of what is left of
// the budget, a step down when it took well under. It looks only at frames
// kLag or more behind, which are always written by then, so a file comes out
// the same however the threads run.
class LossControl {
public:
    // Aims a little under the budget: the frames in flight were chosen before
    // the last sizes were known.
    LossControl(qsizetype budget, int count) : m_budget(budget - budget / 16), m_count(count) {}

    Loss ForFrame(int index, FramePipe& pipe)
    {
        const int known = index - kLag;
        if (m_budget <= 0 || known < 1)
            return kLossSteps[m_step];
        const std::optional<qsizetype> before = pipe.SizeAfter(known - 1);
        const std::optional<qsizetype> after = pipe.SizeAfter(known);
        if (!before || !after)
            return kLossSteps[m_step];
        const qsizetype last = *after - *before;
        const qsizetype share = (m_budget - *after) / std::max(1, m_count - 1 - known);
        if (last > share)
            m_step = std::min(m_step + 1, kLossStepCount - 1);
        else if (last < share / 2)
            m_step = std::max(m_step - 1, 0);
        return kLossSteps[m_step];
    }

private:
    qsizetype m_budget;
    int m_count;
    int m_step = 0;
};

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
        const PixPtr montage = SampleMontage(frames, progress, total, cancel);
        if (!montage || !palette.Build(montage.get()))
            return QByteArray();
    }

    GifStream gif(size, palette);
    FramePipe pipe;
    // The writer compresses each frame while the next ones are made and mapped
    // on this thread.
    std::thread writer([&] {
        int written = 0;
        while (std::optional<FramePatch> patch = pipe.Pop()) {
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
    frames.Rewind();
    for (int i = 0; i < count && !cancel.load(); ++i) {
        const QImage frame = frames.Next();
        Indices indices;
        palette.Map(frame, indices);
        pipe.Push(shown.Update(frame, std::move(indices), loss.ForFrame(i, pipe)));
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
