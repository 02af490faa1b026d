#include "tools/AnimationPlayer.h"

#include <QPainter>

namespace {

constexpr int kSpherePeriodMs = 50;
constexpr int kFramePeriodMs = 33;
// Views up to this width play small frames; wider ones the large frames.
constexpr int kSmallFrameMaxWidth = 960;

// The largest frame of an animated picture file, and the length of a loop
// that does not come round by itself.
constexpr QSize kLoopMaxSize(800, 600);
constexpr int kLoopFrames = 100;

// The ripple's own drops in a loop: the frame, and the place as a share of the frame.
struct LoopDrop {
    int frame;
    double x, y;
};
constexpr LoopDrop kLoopDrops[] = {{0, 0.5, 0.45}, {30, 0.25, 0.7}, {55, 0.75, 0.3}, {80, 0.6, 0.75}};
constexpr int kLoopDropRadius = 20;
constexpr int kLoopDropStrength = 800;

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

int AnimationPlayer::PeriodMs() const
{
    return m_kind == int(AnimationKind::Sphere) ? kSpherePeriodMs : kFramePeriodMs;
}

void AnimationPlayer::Prepare(const QImage& picture, int viewWidth)
{
    PrepareAt(picture, viewWidth <= kSmallFrameMaxWidth ? QSize(640, 480) : QSize(960, 720));
}

void AnimationPlayer::PrepareAt(const QImage& picture, QSize frame)
{
    m_work = QImage();
    if (picture.isNull() || frame.isEmpty())
        return;
    m_work = QImage(frame, QImage::Format_RGB32);
    {
        QPainter painter(&m_work);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), frame), picture);
    }
    m_ripple.Resize(frame.width(), frame.height());
    m_bounce.SetFrameSize(frame.width(), frame.height());
    m_display = m_work.copy();
}

void AnimationPlayer::Start()
{
    switch (AnimationKind(m_kind)) {
    case AnimationKind::Bounce:
        m_bounce.Start(80, 240, 80, 60, 30);
        break;
    case AnimationKind::Ripple:
        m_ripple.Clear();
        m_ripple.Drop(320, 240, 20, 1000);
        break;
    default:
        break;
    }
}

bool AnimationPlayer::Tick()
{
    if (m_work.isNull() || m_display.isNull())
        return false;
    if (m_kind == int(AnimationKind::Bounce)) {
        m_bounce.Render(m_work, m_display);
        return true;
    }
    m_display.fill(Qt::black);
    const auto* source = reinterpret_cast<const std::uint32_t*>(m_work.constBits());
    auto* destination = reinterpret_cast<std::uint32_t*>(m_display.bits());
    switch (AnimationKind(m_kind)) {
    case AnimationKind::Wave:
        m_wave.Render(source, destination, m_work.width(), m_work.height());
        break;
    case AnimationKind::Sphere:
        m_sphere.Render(source, destination, m_work.width(), m_work.height(), static_cast<int>(m_work.bytesPerLine()));
        break;
    case AnimationKind::Ripple:
        m_ripple.Render(source, destination);
        break;
    default:
        break;
    }
    MakeOpaque(m_display);
    return true;
}

void AnimationPlayer::DropRipple(QPoint at, QSize viewSize, int radius, int strength)
{
    if (m_kind != int(AnimationKind::Ripple) || viewSize.isEmpty())
        return;
    m_ripple.Drop(at.x() * m_ripple.GetWidth() / viewSize.width(), at.y() * m_ripple.GetHeight() / viewSize.height(),
                  radius, strength);
}

QSize AnimationLoop::SizeFor(QSize view)
{
    if (view.width() <= kLoopMaxSize.width() && view.height() <= kLoopMaxSize.height())
        return view;
    return view.scaled(kLoopMaxSize, Qt::KeepAspectRatio);
}

AnimationLoop::AnimationLoop(QImage picture, int kind, QSize size) : m_picture(std::move(picture)), m_size(size)
{
    m_player.SetKind(kind);
}

int AnimationLoop::Count() const
{
    switch (AnimationKind(m_player.Kind())) {
    case AnimationKind::Wave:
        return WaveAnimation::FramesPerPeriod();
    default:
        return kLoopFrames;
    }
}

void AnimationLoop::Rewind()
{
    // A fresh player for every pass, so each one makes the same frames.
    const int kind = m_player.Kind();
    m_player = AnimationPlayer();
    m_player.SetKind(kind);
    m_player.PrepareAt(m_picture, m_size);
    // The ripple's drops are the loop's own, placed for its size.
    if (kind != int(AnimationKind::Ripple))
        m_player.Start();
    m_next = 0;
}

QImage AnimationLoop::Next()
{
    for (const LoopDrop& drop : kLoopDrops) {
        if (drop.frame == m_next)
            m_player.DropRipple(QPoint(int(drop.x * m_size.width()), int(drop.y * m_size.height())), m_size,
                                kLoopDropRadius, kLoopDropStrength);
    }
    ++m_next;
    m_player.Tick();
    return m_player.Frame();
}
