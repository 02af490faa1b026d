#pragma once
// Content that is computed rather than drawn: the mesh files and the thumbnails
// that show what an effect does.
#include <QImage>
#include <QString>

namespace art {

// Writes the ".filter" mesh of a named funny-face warp; false for an unknown kind.
bool WriteFilter(const QString& kind, const QString& path);

// The face picture bent by that warp, for the distortion panel.
QImage WarpThumbnail(const QString& kind, const QImage& face);

// The face picture seen through a lens ("pinch", "magnify", "bulge", "twirl").
QImage LensThumbnail(const QString& kind, const QImage& face);

// The scene picture as one animation looks ("wave", "bounce", "sphere", "ripple").
QImage AnimationThumbnail(const QString& kind, const QImage& scene);

// A kaleidoscope pattern of the given type (0 to 7) made from the scene and a shape.
QImage KaleidoThumbnail(int type, const QImage& scene, const QImage& shape, QSize size);

} // namespace art
