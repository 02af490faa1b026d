"""Frames and stamps."""

SCENARIOS = []
