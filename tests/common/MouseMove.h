#pragma once
// Pointer events delivered at once to a widget, as QTest delivers presses and
// releases. QTest::mouseMove moves the cursor instead: that move arrives only
// when the event loop next runs, and never when an earlier test left the cursor
// at the same place.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A move with no button held.
inline void MouseMove(QWidget& widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// A move with the left button held.
inline void MoveHeld(QWidget& widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// The left button pressed twice quickly: the toolkit delivers the second press
// as a double click.
inline void DoubleClickPress(QWidget& widget, QPoint pos)
{
    QMouseEvent press(QEvent::MouseButtonDblClick, pos, widget.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}
