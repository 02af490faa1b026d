#pragma once
// How long the pointer rests on a control before its tooltip shows.
void SetToolTipDelay(int milliseconds);
int ToolTipDelay();
