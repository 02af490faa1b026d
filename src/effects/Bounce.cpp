/*
 * Animates a shrunken copy of a picture moving over the picture itself. Start sets the centre,
 * half-sizes and heading. Each Render call copies the whole source, moves the inset
 * kDistancePerFrame along and draws the source stretched into it. FindNextContact gives the travel
 * distance to the next edge touch, counting the inset's growth. Render snaps to that point,
 * mirrors the heading and reverses growth, and also turns growth around when the half-width
 * reaches kMinR or kMaxR.
 */
#include "Bounce.h"

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {

constexpr int kDistancePerFrame = 7;
constexpr double kGrowR = 0.2;
constexpr double kGrowS = 0.15;
constexpr double kAspect = 0.75;
constexpr int kMinR = 40;
constexpr int kMaxR = 200;

}  // namespace

void BounceAnimation::SetFrameSize(int width, int height)
{
    m_frameWidth = width;
    m_frameHeight = height;
}

void BounceAnimation::FindNextContact()
{
    const int w = m_frameWidth;
    const int h = m_frameHeight;
    const double g = m_growth;
    // Bottom and top edges: the centre moves by sinA per unit while the half-height changes by
    // kGrowS times the growth sign, so the larger time is the edge ahead.
    const double t1 = (h - m_y - m_s) / (g * kGrowS + m_sinA);
    const double t2 = (m_s - m_y) / (m_sinA - g * kGrowS);
    const double tv = std::max(t1, t2);
    const double t3 = (w - m_x - m_r) / (g * kGrowR + m_cosA);
    const double t4 = (m_r - m_x) / (m_cosA - g * kGrowR);
    const double th = std::max(t3, t4);
    // True when a side edge comes first, so Render mirrors the x heading.
    m_horizontalContact = tv >= th;
    const double T = std::min(tv, th);
    if (T < -1)
        return;
    // A path parallel to both pairs of edges never meets one: wait as long as an int allows.
    if (T >= 1)
        m_steps = T + 0.5 < INT_MAX ? int(T + 0.5) : INT_MAX;
    else
        m_steps = 0;
}

void BounceAnimation::Start(int x, int y, int r, int s, int angleDegrees)
{
    m_x = x;
    m_y = y;
    m_r = r;
    m_s = s;
    const double alpha = angleDegrees * 3.1415926 / 180;
    m_sinA = std::sin(alpha);
    m_cosA = std::cos(alpha);
    m_growth = 1;
    m_steps = 0;
    m_t = 0;
    FindNextContact();
}

void BounceAnimation::Render(const QImage& source, QImage& destination)
{
    QPainter painter(&destination);
    // Source mode replaces the destination's pixels, alpha included, so no earlier inset is left
    // behind.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source);

    m_t += kDistancePerFrame;
    int x, y, r, s;
    if (m_t >= m_steps) {
        m_x = int(m_x + m_steps * m_cosA);
        m_y = int(m_y + m_steps * m_sinA);
        m_r = int(m_r + m_steps * kGrowR * m_growth);
        // The half-height follows from the half-width, for example r = 100 gives s = 75.
        m_s = int(m_r * kAspect);
        if (m_horizontalContact)
            m_cosA = -m_cosA;
        else
            m_sinA = -m_sinA;
        m_growth = -m_growth;
        FindNextContact();
        m_t = 0;
        x = m_x, y = m_y, r = m_r, s = m_s;
    } else {
        x = int(m_x + m_t * m_cosA);
        y = int(m_y + m_t * m_sinA);
        r = int(m_r + m_t * kGrowR * m_growth);
        s = int(r * kAspect);
        if (r >= kMaxR || r <= kMinR) {
            m_x = x, m_y = y, m_r = r, m_s = s;
            m_t = 0;
            m_growth = r >= kMaxR ? -1 : 1;
            FindNextContact();
        }
    }

    // Right and bottom lie one past the last pixel, so the inset covers 2r + 1 by 2s + 1 pixels.
    m_inset = PixelRect(x - r, y - s, x + r + 1, y + s + 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_inset.ToQt(), source);
}
