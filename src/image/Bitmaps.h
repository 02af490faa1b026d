#pragma once
// Small conversions between the program's picture forms.
#include <QImage>
#include <QRegion>

// A high-quality scaled 32-bit ARGB copy; null for a null source or a size of 0 or less.
QImage ScaleBitmap(const QImage& bitmap, int width, int height);

// A 24-bit RGB copy of the whole bitmap (transparent pixels over black); null for a null source.
QImage CloneRgb24(const QImage& bitmap);

// dst takes src's colours, fully opaque, in place when the sizes match;
// otherwise dst becomes a 24-bit copy of src. Nothing happens when either is null.
void CopyOpaquePixels(QImage& dst, const QImage& src);

// Replaces `area` of `target` with the same area of `source`, converting the
// pixels as painting them in the source mode would.
void CopyCanvasArea(QImage& target, const QImage& source, const QRect& area);

// The region of the pixels whose red, green and blue lie outside the key range
// [key, min(key + tolerance, 255)] per channel; `keyRgb` and `toleranceRgb` are 0x00RRGGBB.
// Built in runs, one rectangle per run of a row.
QRegion BitmapToRegion(const QImage& bitmap, unsigned keyRgb, unsigned toleranceRgb);

// The region of the opaque pixels: fully transparent pixels and pixels of exactly
// the marker colour RGB(0, 0, 32) are left out.
QRegion RegionFromBitmap(const QImage& bitmap);

inline constexpr unsigned kMarkerRgb = 0x000020;
