#pragma once
// Drag events delivered at once to a widget, as the toolkit delivers them during
// a drag: each says whether the widget took it.
#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>

inline bool SendDragEnter(QWidget& widget, const QMimeData* data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    return enter.isAccepted();
}

inline bool SendDragMove(QWidget& widget, const QMimeData* data, QPoint at)
{
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    return move.isAccepted();
}

inline bool SendDrop(QWidget& widget, const QMimeData* data, QPoint at)
{
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

inline void SendDragLeave(QWidget& widget)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&widget, &leave);
}
