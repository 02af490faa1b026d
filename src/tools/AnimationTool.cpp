/*
 * Drives an AnimationPlayer from a QTimer. Prepare renders the first frame from the composed
 * document at a size chosen from m_viewWidth. Pick and Start restart the timer at the player's
 * period. Each timeout renders a frame and emits changedEverywhere. Presses drop larger, stronger
 * ripples than moves.
 */
#include "tools/AnimationTool.h"

namespace {

// Ripples a click and a pointer move drop on the animation.
constexpr int kClickRippleRadius = 20;
constexpr int kClickRippleStrength = 500;
constexpr int kMoveRippleRadius = 5;
constexpr int kMoveRippleStrength = 50;

} // namespace

AnimationTool::AnimationTool(PhotoDocument& document) : PhotoTool(document)
{
    // changedEverywhere is emitted only when Tick rendered a frame.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_player.Tick())
            emit changedEverywhere();
    });
}

void AnimationTool::Prepare()
{
    m_player.Prepare(m_document.Compose(), m_viewWidth);
}

void AnimationTool::Pick(int kind)
{
    m_player.SetKind(kind);
    Start();
}

void AnimationTool::Start()
{
    // The timer is stopped first so a new pick never runs on the old period. With kind -1 it stays
    // stopped.
    m_timer.stop();
    if (m_player.Kind() != -1)
        m_timer.start(m_player.PeriodMs());
    m_player.Start();
}

void AnimationTool::Resume()
{
    // A running timer is left alone, so its timing is not restarted.
    if (m_player.Kind() != -1 && !m_timer.isActive())
        m_timer.start(m_player.PeriodMs());
}

void AnimationTool::Press(const ToolPointer& pointer)
{
    m_player.DropRipple(pointer.view, pointer.viewSize, kClickRippleRadius, kClickRippleStrength);
}

void AnimationTool::Move(const ToolPointer& pointer)
{
    m_player.DropRipple(pointer.view, pointer.viewSize, kMoveRippleRadius, kMoveRippleStrength);
}
