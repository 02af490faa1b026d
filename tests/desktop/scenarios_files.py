"""Saving and closing."""

SCENARIOS = []
