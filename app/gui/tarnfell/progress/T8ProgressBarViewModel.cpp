/*
 * Turns the edition's model signals into calls on the bar: milestones when the init data is ready,
 * the reached mark when the extended download or the init action starts, and zero at the end or on
 * a cancel. Fractions from the configuration are read when a signal arrives, not at setup.
 */
#include "T8ProgressBarViewModel.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

namespace {

bool isTitleGame(int gameId)
{
    return gameId == 28 || gameId == 46 || gameId == 62 || gameId == 64;
}

} // namespace

T8ProgressBarViewModel::T8ProgressBarViewModel(int edition, Delegate *delegate)
    : m_edition(edition)
    , m_delegate(delegate)
{}

void T8ProgressBarViewModel::setup()
{
    const auto title = K204Model::modelForEdition(m_edition);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    connect(title.get(), &K204Model::sigInitDataFinish, this, [this, config](int) {
        // setMarks takes percent while the configuration holds fractions: 0.3 becomes 30.
        m_delegate->setMarks(config->getFirstPackageProgress() * 100,
                             config->getChuangdangProgress() * 100);
    });
    connect(title.get(), &K204Model::sigExtendDownloadStart, this,
            [this] { m_delegate->setFirstPackageReached(true); });
    connect(title.get(), &K204Model::sigInitAction, this, [this, config] {
        m_delegate->setFirstPackageReached(true);
        m_delegate->setProgressFraction(config->getFirstPackageProgress());
    });
    connect(title.get(), &K204Model::sigCancelDownloadAck, this, &T8ProgressBarViewModel::reset);
    // Any edition's uninstall: the next progress report restores this strip's bar.
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) {
                if (isTitleGame(gameId))
                    reset();
            });
    // Both signals must have the same signature to share this list. Completion empties the bar but
    // leaves the first mark reached, unlike reset().
    for (auto done : {&K204Model::sigPatchComplete, &K204Model::sigExtendDownloadComplete})
        connect(title.get(), done, this, [this] { m_delegate->setProgressFraction(0); });
}

void T8ProgressBarViewModel::reset()
{
    // With the reached flag cleared first, the move to zero chooses the first mark's picture
    // again.
    m_delegate->setFirstPackageReached(false);
    m_delegate->setProgressFraction(0);
}
