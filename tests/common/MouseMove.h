#pragma once
// A pointer move over a widget with no button held, delivered at once to the
// widget as QTest delivers presses and releases. QTest::mouseMove moves the
// cursor instead: that move arrives only when the event loop next runs, and never
// when an earlier test left the cursor at the same place.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void MouseMove(QWidget& widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}
