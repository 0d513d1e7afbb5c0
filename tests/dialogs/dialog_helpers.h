#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Small helpers for driving the set-up windows from tests.

// The child of `parent` with this object name, of type W; fails the test when absent.
template <typename W> W* child(QWidget* parent, const QString& name)
{
    W* w = parent->findChild<W*>(name);
    if (!w)
        ADD_FAILURE() << "no " << name.toStdString();
    return w;
}

inline void click(QWidget* parent, const QString& buttonName)
{
    if (auto* b = child<QAbstractButton>(parent, buttonName))
        b->click();
}

// A mouse event with the given buttons held (QTest's moves carry none).
inline void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void leftClickAt(QWidget* target, const QPoint& pos)
{
    sendMouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

inline void moveTo(QWidget* target, const QPoint& pos, Qt::MouseButtons held = Qt::NoButton)
{
    sendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, held);
}

// Types a text key by key, as a keyboard or an input method delivers it
// (QTest's key clicks take ASCII only).
inline void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}
