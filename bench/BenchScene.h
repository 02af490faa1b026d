#pragma once
// What the photo benchmarks share: a photo-like picture, the open dialog answered
// with one path, and a count of a widget's paints.
#include "widgets/Dialogs.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <cmath>

inline constexpr int kPhotoW = 1600, kPhotoH = 1200;

namespace bench {

// Answers the open dialog with one path; nothing else is asked in these runs.
class OpenAnswer final : public IDialogHost {
public:
    explicit OpenAnswer(QString path) : m_path(std::move(path)) {}
    int MessageBox(QWidget*, const QString&, const QString&, UINT) override { return IDOK; }
    QString GetOpenFileName(QWidget*, const QString&, const QString&) override { return m_path; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    int DoModal(QDialog&) override { return IDCANCEL; }
    bool Print(QWidget*, QPrinter&) override { return false; }

private:
    QString m_path;
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Something like a photo: smooth colour fields with fine detail that JPEG keeps.
inline QImage PhotoLike()
{
    QImage image(kPhotoW, kPhotoH, QImage::Format_RGB32);
    for (int y = 0; y < kPhotoH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoW; ++x) {
            const double s = std::sin(x * 0.011) * std::cos(y * 0.007);
            const int r = 120 + int(90 * s) + ((x * 13 + y * 7) % 17);
            const int g = 110 + int(60 * std::sin((x + y) * 0.004)) + ((x ^ y) & 7);
            const int b = 140 - int(80 * s);
            row[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

} // namespace bench
