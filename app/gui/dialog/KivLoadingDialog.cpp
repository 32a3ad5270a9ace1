/*
 * Shows a spinner beside a line of text until a removal ends. Both public constructors build on
 * the private one, which lays out the row, and then add their kind of title. startUninstall notes
 * the ids and passes the request to the game or DLC model; the library's signals come back through
 * onUninstalled, which accepts the dialog when both ids match.
 */
#include "KivLoadingDialog.h"

#include "ControlStyle.h"
#include "DlcModel.h"
#include "GameStateModel.h"
#include "KivLabels.h"
#include "KivLottieLabel.h"
#include "KivMainViewManager.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

KivLoadingDialog::KivLoadingDialog(QWidget *parent)
    : KivLoadingDialog(parent, kivTr("uninstalling") + QStringLiteral("..."))
{
    setTitle(kivTr("uninstall"));
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigUninstalled, this,
                &KivLoadingDialog::onUninstalled);
        // A cancelled removal ends the wait just as a finished one does, so the dialog's result
        // does not tell the two apart.
        connect(games.get(), &MyGamesModel::sigCancelUninstall, this,
                &KivLoadingDialog::onUninstalled);
    }
}

// Connects to no model: whoever opens this form must also close it.
KivLoadingDialog::KivLoadingDialog(QWidget *parent, const QString &title, const QString &text)
    : KivLoadingDialog(parent, text)
{
    setTitleWithoutClose(title);
}

KivLoadingDialog::KivLoadingDialog(QWidget *parent, const QString &text)
    : DialogBase(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft, getMainWindow(), true)
    , m_viewModel(std::make_shared<KivLoadingDialogViewModel>(this))
{
    setContentWidth(400);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(20, 8, 20, 32);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *spinner = new KivLottieLabel(QSize(16, 16), panel());
    spinner->setObjectName(QStringLiteral("uninstallSpinner"));
    spinner->setFixedSize(16, 16);
    spinner->setScaledContents(true);
    spinner->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    row->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *line = new KivDarkOneLabel(panel());
    line->setText(text);
    row->addWidget(line, 0, Qt::AlignLeft | Qt::AlignVCenter);
    contentLayout()->addLayout(row, 1);
}

KivLoadingDialog::~KivLoadingDialog() = default;

void KivLoadingDialog::startUninstall(int gameId, int contentId)
{
    // The ids are stored before the request, so that a report sent during the call already
    // matches.
    m_gameId = gameId;
    m_contentId = contentId;
    if (contentId == kWholeGame) {
        if (const auto games = ModelProvider::getModel<GameStateModel>())
            games->uninstallGame(gameId);
    } else if (const auto dlcs = ModelProvider::getModel<DlcModel>()) {
        dlcs->uninstallDlc(gameId, contentId);
    }
}

void KivLoadingDialog::onUninstalled(int gameId, int gameContentId)
{
    // Other removals report through the same signals. While game 7 is removed as a whole, the end
    // of its DLC 3 (7, 3) does not match (7, kWholeGame) and is ignored.
    if (gameId == m_gameId && gameContentId == m_contentId)
        accept();
}
