#pragma once
// The tools a child works with, one at a time; the main window and the photo
// window share the choice.
enum class ToolKind { None, Frame, Stamp, Distortion, Animation, Kaleidoscope };
