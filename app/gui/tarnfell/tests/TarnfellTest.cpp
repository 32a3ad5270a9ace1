#include "TarnfellTest.h"

#include "K204Model.h"
#include "MediaFakes.h"
#include "PanelsResources.h"
#include "LauncherConfig.h"
#include "StateClock.h"
#include "TarnfellResources.h"

void TarnfellTest::SetUpTestSuite()
{
    setUpSuite({QStringLiteral("webapi"), QStringLiteral("web")});
}

void TarnfellTest::setUpSuite(const QStringList &roles)
{
    startServer(roles);
    initPanelsResources();
    initTarnfellResources();
    // Before the process's one video engine is made: it keeps the audio output it found.
    static const auto audio = media::FakeAudio::install({});
}

void TarnfellTest::SetUp()
{
    PanelsTest::SetUp();
    fsm::StateClock::setSource([this] { return nowMs; });
    // The editions' configurations are the process's: each case starts without the records
    // that an earlier case left.
    for (int edition = 0; edition < 4; ++edition) {
        config(edition)->settings().clear(EditionSettings::Config);
        config(edition)->settings().clear(EditionSettings::Download);
    }
}

void TarnfellTest::TearDown()
{
    PanelsTest::TearDown();
    fsm::StateClock::setSource({});
}

std::shared_ptr<K204Model> TarnfellTest::title(int edition)
{
    return K204Model::modelForEdition(edition);
}

LauncherConfig *TarnfellTest::config(int edition)
{
    return LauncherConfig::instanceOf(edition);
}
