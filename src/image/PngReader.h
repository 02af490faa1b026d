#pragma once
// PNG decoding with limits on what a file can make us spend. The chunk layout is
// walked first: every chunk must fit in the file, and the compressed image data
// may not be far larger than the pixels could ever need, so no file makes us
// allocate or inflate more than its size and its picture's size allow. While
// decoding, no chunk may claim more memory than kMaxPngChunkBytes. The toolkit's
// own PNG reader sets none of these limits.
#include <QIODevice>
#include <QImage>

inline constexpr int kMaxPngChunkBytes = 8 << 20;

// The picture size a sound PNG on `device` (at its start) declares; an invalid
// size for a file whose chunk layout is damaged or hostile.
QSize ScanPng(QIODevice& device);

// Decodes the PNG on `device` (at its start) into a 32-bit ARGB picture of
// `expected` size, the size its header declared and the caller has budgeted
// for. A damaged, cut-short or different file gives a null picture.
QImage ReadPng(QIODevice& device, QSize expected);
