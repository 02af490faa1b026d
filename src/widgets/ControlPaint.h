#pragma once
// Painting helpers shared by the skinned controls: each control keeps its own
// copy of the parent's pixels under it and draws its picture over that copy.
#include "port/Geometry.h"

#include <QImage>

class QPainter;
class QWidget;

// The pixels of `parentImage` (an image of the parent's whole client area in the
// parent's client coordinates) that lie under `child`, client-sized.
QImage CopyParentBackground(const QWidget& child, const QImage& parentImage);

// The parent's own painting (without its other children) under `child`,
// client-sized; null when the child has no parent.
QImage CaptureParentBackground(const QWidget& child);

// Where a picture of pw x ph lands when fitted, proportions kept, into a box of
// cw x ch at (0, 0): full width when it is relatively wider, else full height,
// centred; integer arithmetic truncating. Empty when either size is empty.
PixelRect FitRect(int pw, int ph, int cw, int ch);

// Sets the painter up for drawing scaled pictures in high quality.
void UseSmoothDrawing(QPainter& painter);
