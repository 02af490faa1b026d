#pragma once
// Rows of a disc in integer arithmetic, shared by the effects that work on one.

// Half-width of the disc of radius r on the row `dy` away from its centre: the
// largest h with h^2 + dy^2 < r^2, or -1 when the row misses the disc.
int DiscHalfSpan(int dy, int r);
