#pragma once
// Make and Model tags of JPEG files, read and written with libexif.
#include "image/ImageFile.h"

#include <QList>

// The Make and Model items of a JPEG file's EXIF block, as stored (none when the
// file has no EXIF block or lacks them).
QList<PropertyItem> ReadMakerItems(const QString& path);

// An APP1 segment (marker, length and EXIF block) holding the given items in its
// first directory; empty when there is nothing to write or it would not fit in
// one segment.
QByteArray ExifSegment(const QList<PropertyItem>& items);

// The JPEG data with the segment placed right after its start-of-image marker.
QByteArray InsertAfterSoi(const QByteArray& jpeg, const QByteArray& segment);
