// Animation playback: four endless animations over a small copy of the picture,
// one frame per timer tick. They change nothing in the edit.
#include "photo/PhotoView.h"

#include "effects/Bounce.h"
#include "effects/Ripple.h"
#include "effects/Sphere.h"
#include "effects/Wave.h"

#include <QPainter>

namespace {

enum AnimationKind : int { ANIM_WAVE = 0, ANIM_BOUNCE = 1, ANIM_SPHERE = 2, ANIM_RIPPLE = 3 };
constexpr int kSpherePeriodMs = 50;
constexpr int kFramePeriodMs = 33;
// Windows up to this width play small frames; wider ones the large frames.
constexpr int kSmallFrameMaxWidth = 960;

// Frames are drawn as opaque pictures whatever the effect left in the top byte.
void MakeOpaque(QImage& frame)
{
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

} // namespace

int PhotoView::AnimationPeriod() const
{
    return m_animKind == ANIM_SPHERE ? kSpherePeriodMs : kFramePeriodMs;
}

// Clears the work picture first, so that when the view cannot be composed AnimationTick finds no
// work picture and draws nothing.
void PhotoView::PrepareAnimation(bool entering)
{
    m_animWork = QImage();
    const QImage view = ComposeView();
    if (view.isNull())
        return;
    // A window 960 wide plays 640 by 480 frames, and one 961 wide plays 960 by 720; the picture is
    // stretched to the frame whatever its proportions.
    const QSize frame = width() <= kSmallFrameMaxWidth ? QSize(640, 480) : QSize(960, 720);
    m_animWork = QImage(frame, QImage::Format_RGB32);
    {
        QPainter painter(&m_animWork);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), frame), view);
    }
    RippleInit(frame.width(), frame.height());
    WaveSetSize(frame.width(), frame.height());
    // On entering with a display of the frame's size, its pixels are overwritten in place;
    // otherwise the display becomes a separate copy of the work picture.
    if (entering && !m_animDisplay.isNull() && m_animDisplay.size() == frame)
        CopyPixels(m_animDisplay, m_animWork);
    else
        m_animDisplay = m_animWork.copy();
}

void PhotoView::StartAnimation()
{
    StopAnimation();
    if (m_mode == MODE_ANIMATION && m_animKind != -1)
        StartToolTimer(ToolTimer::Animation, AnimationPeriod());
    switch (m_animKind) {
    case ANIM_BOUNCE:
        BounceStart(80, 240, 80, 60, 30);
        break;
    case ANIM_RIPPLE:
        RippleClear();
        // One drop at 320, 240, the centre of the small frame, on a cleared surface.
        RippleDrop(320, 240, 20, 1000);
        break;
    default:
        break;
    }
}

// Stops the timer only when it belongs to the animation; a preview timer of another tool keeps
// running.
void PhotoView::StopAnimation()
{
    if (m_timerKind == ToolTimer::Animation) {
        m_toolTimer.stop();
        m_timerKind = ToolTimer::None;
    }
}

void PhotoView::ResumeAnimationTimer()
{
    // Restarts only when no other tool holds the shared timer.
    if (m_mode == MODE_ANIMATION && m_animKind != -1 && m_timerKind == ToolTimer::None)
        StartToolTimer(ToolTimer::Animation, AnimationPeriod());
}

void PhotoView::PickAnimation(int kind)
{
    if (m_mode != MODE_ANIMATION)
        return;
    m_animKind = kind;
    StartAnimation();
}

void PhotoView::AnimationTick()
{
    if (m_animWork.isNull() || m_animDisplay.isNull())
        return;
    // Bounce draws from work to display by itself. The other kinds draw over a display filled with
    // black, so any pixel an effect does not write stays black.
    if (m_animKind == ANIM_BOUNCE) {
        BounceRender(m_animWork, m_animDisplay);
    } else {
        m_animDisplay.fill(Qt::black);
        const auto* source = reinterpret_cast<const std::uint32_t*>(m_animWork.constBits());
        auto* destination = reinterpret_cast<std::uint32_t*>(m_animDisplay.bits());
        switch (m_animKind) {
        case ANIM_WAVE:
            WaveRender(source, destination);
            break;
        case ANIM_SPHERE:
            // Sphere is given the sizes and the row stride here; wave and ripple were given the
            // frame size in PrepareAnimation.
            SphereRender(source, destination, m_animWork.width(), m_animWork.height(),
                         static_cast<int>(m_animWork.bytesPerLine()));
            break;
        case ANIM_RIPPLE:
            RippleRender(source, destination);
            break;
        default:
            break;
        }
        MakeOpaque(m_animDisplay);
    }
    Invalidate();
}

void PhotoView::DropRipple(PixelPoint point, int radius, int strength)
{
    if (m_animKind != ANIM_RIPPLE || width() == 0 || height() == 0)
        return;
    int w = 0;
    int h = 0;
    RippleGetSize(w, h);
    // Scales window coordinates to the ripple surface: a point at 480, 300 in a 960 by 600 window
    // lands at 320, 240 on a 640 by 480 surface.
    RippleDrop(point.x * w / width(), point.y * h / height(), radius, strength);
}
