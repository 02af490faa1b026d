#pragma once
// Keeps a window's children in proportion when it is resized: each child's
// creation rectangle is recorded against the window's size at that time and
// scaled from there on every resize, so truncation never compounds.
#include "port/Geometry.h"

#include <vector>

class Window;

class ScaleLayout {
public:
    // Takes the window's current size as the reference.
    void SetBaseWindow(Window* window);
    // Records the child with its current rectangle in the window's client coordinates.
    void AddChild(Window* child);
    // Moves every recorded child, without repainting it, to its recorded rectangle
    // scaled by the window's current size over the reference size.
    void ScaleChildren();

private:
    struct Child {
        Window* window;
        PixelRect rect;
    };
    Window* m_base = nullptr;
    float m_baseWidth = 0.0f;
    float m_baseHeight = 0.0f;
    std::vector<Child> m_children;
};
