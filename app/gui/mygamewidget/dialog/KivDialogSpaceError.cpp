/*
 * Builds the panel for a download that ran out of disk space. figuresOf gathers the folder and
 * sizes from the models, for the game or for one DLC, and the constructor turns them into rows
 * through addRow. The rows are added from the most general to the most detailed, and early returns
 * end the list for the folder-only game and for updates. The figures are read once, so an open
 * panel does not follow later changes.
 */
#include "KivDialogSpaceError.h"

#include "ControlStyle.h"
#include "DlcModel.h"
#include "FloatTitleRow.h"
#include "GameRegularModel.h"
#include "KivLabels.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SizeText.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

// The game without its own rows.
constexpr int kFolderOnlyGameId = 49;

// Byte counts are formatted when shown, while `used` arrives from the model as ready text. The
// defaults stand when a model is not available.
struct SpaceFigures
{
    QString folder;
    qint64 required = 0;
    QString used;
    qint64 extra = 0;
};

// Each model is fetched and tested separately, so a missing one leaves only its own fields empty
// or 0 and the panel still opens. A dlcId of kGameItself selects the game's figures, and other
// values are taken as DLC ids of that game.
SpaceFigures figuresOf(int gameId, int dlcId)
{
    SpaceFigures figures;
    if (dlcId == KivDialogSpaceError::kGameItself) {
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            figures.folder = repository->installPath(gameId);
        if (const auto games = ModelProvider::getModel<GameRegularModel>()) {
            figures.required = games->gameSize(gameId);
            figures.used = games->getLastDownloadSize(gameId);
            figures.extra = games->remainingGameSize(gameId);
        }
    } else {
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            figures.folder = repository->dlcInstallPath(gameId, dlcId);
        if (const auto dlcs = ModelProvider::getModel<DlcModel>()) {
            figures.required = dlcs->getDlcDownloadSize(gameId, dlcId);
            figures.used = dlcs->getDlcCurrentSizeText(gameId, dlcId);
            figures.extra = dlcs->getDlcRemainingSize(gameId, dlcId);
        }
    }
    return figures;
}

} // namespace

KivDialogSpaceError::KivDialogSpaceError(int gameId, int updateFlag, int dlcId, QWidget *parent)
    : FloatMessageBase(parent)
    , m_gameId(gameId)
    , m_dlcId(dlcId)
    , m_updateFlag(updateFlag)
    , m_viewModel(std::make_shared<KivDialogSpaceErrorViewModel>(this))
    , m_rowLayout(new QVBoxLayout)
{
    addConfirmButton(1, kivTr(m_updateFlag ? "ok" : "retry-download"));
    const FloatTitleRow title = addFloatTitleRow(
        titleLayout(), card(), QStringLiteral(":/svg/svg/download/ic_space_warning.svg"),
        kivTr("download-failure"));
    connect(title.close, &QPushButton::clicked, this, &KivFloatWidget::reject);

    bodyLayout()->setSpacing(16);
    auto *hint = new KivDarkOneLabel(card());
    hint->setFixedWidth(kRowWidth);
    hint->setWordWrap(true);
    hint->setText(kivTr("please-try-to-release-some-space"));
    bodyLayout()->addWidget(hint);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    bodyLayout()->addLayout(m_rowLayout, 1);

    const SpaceFigures figures = figuresOf(m_gameId, m_dlcId);
    // Added empty because the label's own font and width are needed to work out how much of the
    // path fits.
    KivDarkTwoLabel *folder = addRow(QString());
    const QString lacking = kivTr("have-no-enough-space");
    // Applies the style sheet now; otherwise the metrics could be taken from a font the label does
    // not end up with.
    folder->ensurePolished();
    const QFontMetrics metrics(folder->font());
    // The message must stay whole, so only the path is shortened. If the message with its dots
    // measures 150 px, the path gets 440 - 150 = 290 px and loses its middle, which keeps the
    // drive and the last folder readable. The dots also leave slack for the joining space.
    const int room = folder->width() - metrics.horizontalAdvance(lacking + QStringLiteral("..."));
    folder->setText(metrics.elidedText(figures.folder, Qt::ElideMiddle, room) + QLatin1Char(' ')
                    + lacking);
    // Game 49 stops here with one row, an update stops after two, and a first download gets four.
    if (m_gameId == kFolderOnlyGameId)
        return;
    addRow(kivTr("space-required") + Util::formatBytes(figures.required, false));
    if (m_updateFlag)
        return;
    addRow(kivTr("available-space") + figures.used);
    addRow(kivTr("extra-space-needed").arg(Util::formatBytes(figures.extra, false)))
        ->setWordWrap(true);
}

KivDialogSpaceError::~KivDialogSpaceError()
{
    SPDLOG_INFO("~KivDialogSpaceError");
}

// The card owns the label as its parent; m_rows only keeps pointers in the order of the calls. The
// fixed width is also what the constructor reads back through width().
KivDarkTwoLabel *KivDialogSpaceError::addRow(const QString &text)
{
    auto *row = new KivDarkTwoLabel(card());
    row->setFixedWidth(kRowWidth);
    row->setText(text);
    m_rowLayout->addWidget(row);
    m_rows << row;
    return row;
}
