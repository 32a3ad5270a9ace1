// What the client-control tests share: the application style sheet, the client's models and a
// main window made as the client makes it.
#pragma once

#include "KivMainViewManager.h"
#include "ModelProvider.h"

#include <gtest/gtest.h>

class MainWindow;

class AppControlTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();

protected:
    // Creates the main window (view 0), shown normal at `geometry`.
    MainWindow *showMainWindow(const QRect &geometry);

    ModelProvider registry;
    KivMainViewManager views;

    AppControlTest();
    ~AppControlTest() override;
};
