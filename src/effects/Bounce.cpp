#include "Bounce.h"

#include "Ripple.h"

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

struct BounceState {
    int x = 0, y = 0, r = 0, s = 0;
    double sinA = 0, cosA = 1;
    int growth = 1;
    int t = 0;
    int steps = 0;
    bool horizontalContact = false;
    PixelRect inset;
};

BounceState g_bounce;

// Travel distance until the inset, growing or shrinking as it goes, touches an edge.
void FindNextContact()
{
    BounceState& b = g_bounce;
    int w = 0, h = 0;
    RippleGetSize(w, h);
    const double g = b.growth;
    const double t1 = (h - b.y - b.s) / (g * kGrowS + b.sinA);
    const double t2 = (b.s - b.y) / (b.sinA - g * kGrowS);
    const double tv = std::max(t1, t2);
    const double t3 = (w - b.x - b.r) / (g * kGrowR + b.cosA);
    const double t4 = (b.r - b.x) / (b.cosA - g * kGrowR);
    const double th = std::max(t3, t4);
    b.horizontalContact = tv >= th;
    const double T = std::min(tv, th);
    if (T < -1)
        return;
    // A path parallel to both pairs of edges never meets one: wait as long as an int allows.
    if (T >= 1)
        b.steps = T + 0.5 < INT_MAX ? int(T + 0.5) : INT_MAX;
    else
        b.steps = 0;
}

}  // namespace

void BounceStart(int x, int y, int r, int s, int angleDegrees)
{
    BounceState& b = g_bounce;
    b.x = x;
    b.y = y;
    b.r = r;
    b.s = s;
    const double alpha = angleDegrees * 3.1415926 / 180;
    b.sinA = std::sin(alpha);
    b.cosA = std::cos(alpha);
    b.growth = 1;
    b.steps = 0;
    b.t = 0;
    FindNextContact();
}

void BounceRender(const QImage& source, QImage& destination)
{
    BounceState& b = g_bounce;
    QPainter painter(&destination);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source);

    b.t += kDistancePerFrame;
    int x, y, r, s;
    if (b.t >= b.steps) {
        b.x = int(b.x + b.steps * b.cosA);
        b.y = int(b.y + b.steps * b.sinA);
        b.r = int(b.r + b.steps * kGrowR * b.growth);
        b.s = int(b.r * kAspect);
        if (b.horizontalContact)
            b.cosA = -b.cosA;
        else
            b.sinA = -b.sinA;
        b.growth = -b.growth;
        FindNextContact();
        b.t = 0;
        x = b.x, y = b.y, r = b.r, s = b.s;
    } else {
        x = int(b.x + b.t * b.cosA);
        y = int(b.y + b.t * b.sinA);
        r = int(b.r + b.t * kGrowR * b.growth);
        s = int(r * kAspect);
        if (r >= kMaxR || r <= kMinR) {
            b.x = x, b.y = y, b.r = r, b.s = s;
            b.t = 0;
            b.growth = r >= kMaxR ? -1 : 1;
            FindNextContact();
        }
    }

    b.inset = PixelRect(x - r, y - s, x + r + 1, y + s + 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(b.inset.ToQt(), source);
}

PixelRect BounceInset() { return g_bounce.inset; }
