#pragma once
// Shared pieces of the control tests: pictures written into a temporary
// application folder, and a host window that paints one colour.
#include "common/MouseMove.h"
#include "widgets/Records.h"
#include "port/AppGlobals.h"
#include "widgets/Window.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// A solid picture of one colour.
inline QImage SolidPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The widget as the window shows it: its parents' pixels under its see-through parts.
inline QImage Composed(QWidget& widget)
{
    QWidget* top = widget.window();
    return top->grab(QRect(widget.mapTo(top, QPoint(0, 0)), widget.size())).toImage();
}

// Writes a solid PNG below `root`, making its folders.
inline void WritePng(const QString& root, const QString& relativePath, int width, int height, QRgb colour)
{
    const QString path = root + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(SolidPicture(width, height, colour).save(path, "PNG"));
}

// A temporary application folder that g_appFolder points at while it lives,
// with the page button pictures of the panels.
class AppFolder {
public:
    AppFolder() : m_previous(g_appFolder)
    {
        g_appFolder = m_dir.path() + QLatin1Char('/');
        for (const char* stem : {"icon_up", "icon_dn"}) {
            WritePng(g_appFolder, QStringLiteral("data/systemRC/box/%1_nor.png").arg(QLatin1String(stem)), 35, 30,
                     qRgb(0, 0, 200));
            WritePng(g_appFolder, QStringLiteral("data/systemRC/box/%1_over.png").arg(QLatin1String(stem)), 35, 30,
                     qRgb(0, 200, 0));
            WritePng(g_appFolder, QStringLiteral("data/systemRC/box/%1_down.png").arg(QLatin1String(stem)), 35, 30,
                     qRgb(200, 0, 0));
        }
    }
    ~AppFolder() { g_appFolder = m_previous; }
    QString Root() const { return g_appFolder; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A top-level window that stands in for the main window, painting one colour.
class HostWindow : public Window {
public:
    explicit HostWindow(QRgb fill = qRgb(40, 80, 120)) : m_fill(fill) {}

protected:
    void OnPaint(QPainter& painter) override { painter.fillRect(rect(), QColor(m_fill)); }

private:
    QRgb m_fill;
};
