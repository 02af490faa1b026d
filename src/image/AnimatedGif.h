#pragma once
// Writes an animation as a GIF that loops for ever. One palette serves the whole
// loop (taken from a sample of its frames) and every pixel maps to it by its
// colour, its place and its nearest neighbours alone, so a pixel that did not
// change keeps its index: after the first frame only each frame's changed box
// is written, and its unchanged pixels are the transparent index, which
// compresses to almost nothing.
#include "image/ImageFile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <functional>

// The frames of one loop, made in order from the first again after each Rewind.
class FrameSequence {
public:
    virtual ~FrameSequence() = default;
    virtual int Count() const = 0;
    virtual QSize Size() const = 0;
    virtual void Rewind() = 0;
    // The next frame: Size() pixels, Format_RGB32.
    virtual QImage Next() = 0;
};

// Called from the encoding threads, one after the other, with the steps done so
// far out of `total`.
using GifProgress = std::function<void(int done, int total)>;

struct GifSettings {
    int delayCs = 4;  // hundredths of a second each frame shows
    // The size the file keeps within, or 0 for no limit: frames that change
    // much lose detail to stay within it, and should that not do, the rest of
    // the loop holds its picture.
    qsizetype byteBudget = 0;
};

// The GIF of the whole sequence; empty when `cancel` was set before it was done
// or the sequence is empty.
QByteArray EncodeAnimatedGif(FrameSequence& frames, const GifSettings& settings, const GifProgress& progress,
                             const std::atomic<bool>& cancel);

enum class GifOutcome { Written, Cancelled, Failed };

struct GifResult {
    GifOutcome outcome = GifOutcome::Failed;
    SaveError error = SaveError::None;  // why it failed
};

// Encodes the sequence and puts the file in place only once it is whole: a
// cancelled or failed export leaves the folder as it was.
GifResult WriteAnimatedGif(const QString& path, FrameSequence& frames, const GifSettings& settings,
                           const GifProgress& progress, const std::atomic<bool>& cancel);
