/*
 * Keeps a window's children in proportion to the window. SetBaseWindow stores the reference size,
 * AddChild stores each child's rectangle at that moment, and ScaleChildren recomputes every
 * rectangle from those stored values. Until SetBaseWindow has run, ScaleChildren does nothing.
 */
#include "widgets/ScaleLayout.h"

#include "widgets/Window.h"

void ScaleLayout::SetBaseWindow(Window* window)
{
    m_base = window;
    const PixelRect rect = window->GetWindowRect();
    m_baseWidth = static_cast<float>(rect.Width());
    m_baseHeight = static_cast<float>(rect.Height());
}

void ScaleLayout::AddChild(Window* child)
{
    m_children.push_back({child, child->GetRectInParent()});
}

void ScaleLayout::ScaleChildren()
{
    if (!m_base || m_baseWidth <= 0.0f || m_baseHeight <= 0.0f)
        return;
    const PixelRect now = m_base->GetWindowRect();
    const float sx = static_cast<float>(now.Width()) / m_baseWidth;
    const float sy = static_cast<float>(now.Height()) / m_baseHeight;
    // A window shrunk to zero width or height would collapse every child, so the last layout is
    // left in place.
    if (sx == 0.0f || sy == 0.0f)
        return;
    for (const Child& child : m_children) {
        const PixelRect& r = child.rect;
        const float left = static_cast<float>(r.left) * sx;
        const float top = static_cast<float>(r.top) * sy;
        // Right and bottom are the scaled width and height added to the scaled corner. For
        // example, left 10, width 35 and sx 1.5 give left 15 and right 52.5, truncated to 15 and
        // 52.
        const float right = static_cast<float>(r.Width()) * sx + left;
        const float bottom = static_cast<float>(r.Height()) * sy + top;
        child.window->MoveWindow(PixelRect(Trunc(left), Trunc(top), Trunc(right), Trunc(bottom)), false);
    }
}
