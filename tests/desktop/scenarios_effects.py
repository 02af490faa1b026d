"""The distortion, kaleidoscope and animation tools, undo and reset."""

SCENARIOS = []
