// What the control tests share: the application style sheet and the zh_Hans catalogue loaded as
// the client loads them, pointer events sent straight to a widget, and animation files.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class QWidget;

class ControlTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
};

void sendEnter(QWidget *widget);
void sendLeave(QWidget *widget);
void sendPress(QWidget *widget);
void sendRelease(QWidget *widget);

// Runs the event loop until `done` answers true (false after 5 s of events without it).
bool runUntil(const std::function<bool()> &done);

// A one-layer animation of `frames` frames at `fps` frames per second, written into `dir`.
QString writeAnimation(const QTemporaryDir &dir, const QString &name, double fps, int frames);
