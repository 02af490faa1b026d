#pragma once
// JPEG photos as cameras store them: a picture whose four quarters differ,
// tagged by exiftool with an EXIF orientation (and a Make and Model), and what
// each orientation must show at the corners once the picture is upright.
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdlib>

// Corners of the stored picture, by where they are stored.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

inline QRgb QuarterColour(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft:
        return qRgb(220, 0, 0);
    case Corner::TopRight:
        return qRgb(0, 200, 0);
    case Corner::BottomLeft:
        return qRgb(0, 0, 220);
    case Corner::BottomRight:
        return qRgb(230, 230, 0);
    }
    return 0;
}

// Four flat quarters, so that every turn and mirror shows at the corners and
// JPEG's blocks keep the colours.
inline QImage QuarterPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(QuarterColour(Corner::TopLeft)));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(QuarterColour(Corner::TopRight)));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(QuarterColour(Corner::BottomLeft)));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(QuarterColour(Corner::BottomRight)));
    return image;
}

inline QString ExiftoolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// Writes the picture as a JPEG at `path` and has exiftool set the tags, given as
// its own arguments ("-Orientation#=6"). Returns exiftool's complaint, or an
// empty string when the file was written.
inline QString WriteTaggedJpeg(const QImage& picture, const QString& path, const QStringList& tags)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(95);
    if (!writer.write(picture))
        return writer.errorString();
    QProcess exiftool;
    exiftool.start(ExiftoolPath(), QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + tags
                                       + QStringList{path});
    if (!exiftool.waitForFinished(60000) || exiftool.exitStatus() != QProcess::NormalExit || exiftool.exitCode() != 0)
        return QStringLiteral("exiftool failed: ") + QString::fromLocal8Bit(exiftool.readAllStandardError());
    return {};
}

// The orientation tag exiftool reads from a file as a number; empty when absent.
inline QString ExiftoolOrientation(const QString& path)
{
    QProcess exiftool;
    exiftool.start(ExiftoolPath(), {QStringLiteral("-s3"), QStringLiteral("-Orientation#"), path});
    exiftool.waitForFinished(60000);
    return QString::fromLocal8Bit(exiftool.readAllStandardOutput()).trimmed();
}

// Whether two colours differ by at most `tolerance` in each channel (JPEG shifts them a little).
inline bool NearColour(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
