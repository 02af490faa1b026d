#pragma once
// What the desktop does for a top-level window. A bare X server has no window
// manager: nothing minimises a window there.

// True when a window manager runs (always true away from X11).
bool DesktopHasWindowManager();
