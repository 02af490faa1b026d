#pragma once
// ImageMagick, the independent reader the animated picture tests play files back with.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

inline bool HaveImageMagick()
{
    return !QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}

// What one of its programs prints; empty when it fails.
inline QByteArray RunImageMagick(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// The frames a viewer shows, one after the other, as 8-bit RGB.
inline QByteArray PlayedFrames(const QString& path)
{
    return RunImageMagick(QStringLiteral("convert"), {path, QStringLiteral("-coalesce"), QStringLiteral("rgb:-")});
}
