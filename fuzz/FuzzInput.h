#pragma once
// What the fuzz targets share: our readers take paths, so each input is written
// to a file of a private folder first (under TMPDIR, which scripts/fuzz.sh points
// at its scratch folder).
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken promise stops the run, so that libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline QString FuzzFile(const QString& name)
{
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    return folder.filePath(name);
}

// Writes `size` bytes to the private file `name` (replacing it) and returns its path.
inline QString WriteFuzzFile(const QString& name, const void* data, std::size_t size)
{
    const QString path = FuzzFile(name);
    // A new file each time: ext4 flushes a file truncated and written again when
    // it is closed, which would cost far more than the run.
    QFile::remove(path);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly));
    FUZZ_CHECK(file.write(static_cast<const char*>(data), qint64(size)) == qint64(size));
    return path;
}
