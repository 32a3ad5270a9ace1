// The fixture of the T8 page's tests: the panels' fixture (the client's real models over a fresh
// home and settings store per case, the local platform server, the test main window, the web
// engine on demand), the page's art, a fake clock for "now", and the editions' configurations
// emptied as in a first start.
#pragma once

#include "PanelsTest.h"
#include "QtPrinters.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>

class K204Model;
class LauncherConfig;

class TarnfellTest : public PanelsTest
{
public:
    static void SetUpTestSuite();

protected:
    // The suite's set-up with the local server playing `roles`.
    static void setUpSuite(const QStringList &roles);

public:
protected:
    void SetUp() override;
    void TearDown() override;

    // The edition's signal bridge and configuration (0 main, 1 PTR, 2 Oct, 3 Two).
    static std::shared_ptr<K204Model> title(int edition);
    static LauncherConfig *config(int edition);

    // "Now" of the page's parts, in milliseconds since the epoch.
    qint64 nowMs = 1'700'000'000'000;
};
