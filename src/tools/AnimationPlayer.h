#pragma once
// The animation tool: four endless animations over a small copy of the decorated
// photo, one frame per tick of its period. They change nothing in the edit.
#include "effects/Bounce.h"
#include "effects/Ripple.h"
#include "effects/Sphere.h"
#include "effects/Wave.h"
#include "image/AnimatedGif.h"

#include <QImage>
#include <QPoint>
#include <QSize>

// The animations in the panel's order.
enum class AnimationKind { Wave = 0, Bounce = 1, Sphere = 2, Ripple = 3 };

class AnimationPlayer {
public:
    // The animation picked by its panel index; -1 for none.
    void SetKind(int kind) { m_kind = kind; }
    int Kind() const { return m_kind; }
    // The time between two frames of the animation picked.
    int PeriodMs() const;

    // Makes the working frame from `picture` at the size for a view `viewWidth`
    // wide; it shows until the first tick.
    void Prepare(const QImage& picture, int viewWidth);
    // The same at a size of the caller's.
    void PrepareAt(const QImage& picture, QSize frame);
    // Sets the bouncing inset and the first drop of the ripple going.
    void Start();
    // Renders the next frame; false when there is nothing to animate.
    bool Tick();
    const QImage& Frame() const { return m_display; }

    // A drop into the ripple where the pointer is over a view of `viewSize`.
    void DropRipple(QPoint at, QSize viewSize, int radius, int strength);

private:
    int m_kind = -1;
    QImage m_work;
    QImage m_display;
    // Each animation keeps its own place, so switching between them resumes each
    // where it was.
    WaveAnimation m_wave;
    BounceAnimation m_bounce;
    SphereAnimation m_sphere;
    RippleField m_ripple;
};

// One loop of an animation over a picture, made for an animated picture file by a
// player of its own, so the animation on screen plays on undisturbed. The wave
// makes its whole period and the sphere one whole turn, so the loop joins
// without a seam and plays on as the animation does: every pixel of the globe
// changes every frame, so a turn costs a fifth of the four seconds' bytes and
// keeps the photo's detail. The bounce and the ripple play for four seconds,
// and the ripple gets drops of its own at fixed places and times.
class AnimationLoop : public FrameSequence {
public:
    // How the loop is written: 25 frames a second, within 8 MB.
    static constexpr GifSettings kFileSettings{4, 8000000};
    // The frame size for a photo view of `view`: the view's, fitted into 800 x 600.
    static QSize SizeFor(QSize view);

    AnimationLoop(QImage picture, int kind, QSize size);
    int Count() const override;
    QSize Size() const override { return m_size; }
    void Rewind() override;
    QImage Next() override;

private:
    QImage m_picture;
    QSize m_size;
    AnimationPlayer m_player;
    int m_next = 0;
};
