// The photo window's side of the animation tool: the player's timer and its
// frames on screen.
#include "widgets/PhotoView.h"

void PhotoView::PrepareAnimation()
{
    m_animation.Prepare(ComposeView(), width());
}

void PhotoView::StartAnimation()
{
    StopAnimation();
    // The timer runs only in the animation mode with a kind picked; Start is called either way.
    if (m_mode == ToolKind::Animation && m_animation.Kind() != -1)
        StartToolTimer(ToolTimer::Animation, m_animation.PeriodMs());
    m_animation.Start();
}

void PhotoView::StopAnimation()
{
    // Only a timer running for the animation is stopped; another tool's timer stays.
    if (m_timerKind == ToolTimer::Animation) {
        m_toolTimer.stop();
        m_timerKind = ToolTimer::None;
    }
}

void PhotoView::ResumeAnimationTimer()
{
    // Restarts the animation timer only when no tool timer runs.
    if (m_mode == ToolKind::Animation && m_animation.Kind() != -1 && m_timerKind == ToolTimer::None)
        StartToolTimer(ToolTimer::Animation, m_animation.PeriodMs());
}

void PhotoView::PickAnimation(int kind)
{
    if (m_mode != ToolKind::Animation)
        return;
    m_animation.SetKind(kind);
    StartAnimation();
}

void PhotoView::AnimationTick()
{
    // Repaints only when the tick reports a change.
    if (m_animation.Tick())
        Invalidate();
}
