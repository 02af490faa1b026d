#pragma once
// Shared pieces of the control tests: pictures written into a temporary
// application folder, and a host window that paints one colour and records the
// private messages its controls send it.
#include "widgets/Records.h"
#include "port/AppGlobals.h"
#include "port/Window.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

// A solid picture of one colour.
inline QImage SolidPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A pointer move with the left button held, delivered at once to the widget as
// QTest delivers presses and releases.
inline void MoveHeld(QWidget& widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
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

struct SentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    SliderRecord slider;  // copied from lParam for WM_SHOW_SLIDER
    HoverRecord hover;    // copied from lParam for WM_THUMB_HOVER
};

// A top-level window that stands in for the main window.
class HostWindow : public Window {
public:
    explicit HostWindow(QRgb fill = qRgb(40, 80, 120)) : m_fill(fill) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message >= WM_USER) {
            SentMessage sent{message, wParam, lParam, {}, {}};
            if (message == WM_SHOW_SLIDER && lParam)
                sent.slider = *reinterpret_cast<const SliderRecord*>(lParam);
            if (message == WM_THUMB_HOVER && lParam)
                sent.hover = *reinterpret_cast<const HoverRecord*>(lParam);
            messages.push_back(sent);
        }
        return Window::WindowProc(message, wParam, lParam);
    }

    std::vector<SentMessage> Of(UINT message) const
    {
        std::vector<SentMessage> found;
        for (const SentMessage& m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    std::vector<SentMessage> messages;

protected:
    void OnPaint(QPainter& painter) override { painter.fillRect(rect(), QColor(m_fill)); }

private:
    QRgb m_fill;
};
