// Pictures of widgets for review: `saveShot` grabs a shown, laid-out widget and writes
// <build dir>/screenshots/<test binary>/<name>.png, with an index.html per folder that shows every
// picture with its name. The folder comes from ZG_SCREENSHOT_DIR, which every widget test gets.
#pragma once

#include <gtest/gtest.h>

#include <QString>

class QWidget;

// Fails when the folder is not set, the file cannot be written or read back, its size is not the
// widget's size times its device pixel ratio, or it is one uniform colour.
::testing::AssertionResult saveShot(QWidget *widget, const QString &name);
