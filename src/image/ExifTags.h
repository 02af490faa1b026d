#pragma once
// The EXIF block of JPEG files, read and written with libexif: the Make and
// Model tags, and the orientation the picture is shown in.
#include "image/ImageFile.h"

#include <QList>

// The EXIF orientation of a picture stored the way it is shown. Values 2 to 8 say
// how the stored rows and columns are turned and mirrored (the EXIF table).
inline constexpr int kOrientationUpright = 1;

// What a JPEG file's EXIF block says about its picture.
struct CameraExif {
    QList<PropertyItem> makerItems;  // Make and Model, as stored; none when absent
    int orientation = kOrientationUpright;  // 1 to 8; damaged or unknown values give 1
};

// Reads the JPEG file's EXIF block once; a file without one gives the defaults.
CameraExif ReadCameraExif(const QString& path);

// The Make and Model items of a JPEG file's EXIF block, as stored.
inline QList<PropertyItem> ReadMakerItems(const QString& path)
{
    return ReadCameraExif(path).makerItems;
}

// Whether a picture of this orientation is stored on its side: its width and
// height swap when it is turned upright.
inline bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// An APP1 segment (marker, length and EXIF block) holding the given items in its
// first directory; empty when there is nothing to write or it would not fit in
// one segment.
QByteArray ExifSegment(const QList<PropertyItem>& items);

// The JPEG data with the segment placed right after its start-of-image marker.
QByteArray InsertAfterSoi(const QByteArray& jpeg, const QByteArray& segment);
