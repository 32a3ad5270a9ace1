#include "FloatConfirmTips.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "FloatFrame.h"
#include "KivSvgWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <spdlog/spdlog.h>

namespace {

QLabel *addTitleLabel(QHBoxLayout *row, QWidget *parent, const QString &text)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitleLabel"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(title);
    return title;
}

void addCloseButton(QHBoxLayout *row, KivFloatWidget *floatWidget, QWidget *parent)
{
    QPushButton *close = newFloatCloseButton(parent);
    row->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, floatWidget, &KivFloatWidget::reject);
}

void setConfirmRowMargins(QHBoxLayout *row)
{
    row->setSpacing(8);
    row->setContentsMargins(20, 12, 16, 12);
}

} // namespace

ConfirmB4DeleteFriendDialog::ConfirmB4DeleteFriendDialog(QWidget *parent)
    : FloatTextBase(parent)
{
    setConfirmRowMargins(titleLayout());
    addTitleLabel(titleLayout(), card(), kivTr("remove-friend"));
    addCloseButton(titleLayout(), this, card());
    setText(kivTr("remove-friend-content"));
    QPushButton *remove = addConfirmButton(1, kivTr("remove-friend-ok"));
    connect(remove, &QPushButton::clicked, this, &ConfirmB4DeleteFriendDialog::sigDelAck);
    addCancelButton(0, kivTr("cancel"));
}

ConfirmB4DeleteFriendDialog::~ConfirmB4DeleteFriendDialog() = default;

HideGameTip::HideGameTip(QWidget *parent)
    : FloatTextBase(parent)
{
    setConfirmRowMargins(titleLayout());
    addTitleLabel(titleLayout(), card(), kivTr("hide-game-title"));
    addCloseButton(titleLayout(), this, card());
    setText(kivTr("hide-game-content"));
    addConfirmButton(1, kivTr("hide"));
    addCancelButton(0, kivTr("cancel"));
}

HideGameTip::~HideGameTip() = default;

TrialEndTip::TrialEndTip(QWidget *parent)
    : FloatTextBase(parent)
{
    titleLayout()->setContentsMargins(20, 12, 16, 12);
    QLabel *title = addTitleLabel(titleLayout(), card(), kivTr("free-trial-has-been-ended"));
    title->setStyleSheet(titleStyleTemplate().arg(16));
    addCloseButton(titleLayout(), this, card());
    setText(kivTr("trail-end-content"));
    addConfirmButton(1, kivTr("buy-game"));
    addCancelButton(0, kivTr("cancel"));
}

TrialEndTip::~TrialEndTip() = default;

void KivSignOutTipViewModel::logout()
{
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        varsk->logout(true);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->logoutClick();
}

KivSignOutTip::KivSignOutTip(QWidget *parent)
    : FloatTextBase(parent)
    , m_viewModel(std::make_shared<KivSignOutTipViewModel>(this))
{
    setConfirmRowMargins(titleLayout());
    KivSvgWidget *icon = newSvgWidget(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"));
    icon->setFixedSize(24, 24);
    titleLayout()->insertWidget(0, icon);
    QLabel *title = addTitleLabel(titleLayout(), card(), kivTr("signout-tips-title"));
    title->setStyleSheet(titleStyleTemplate().arg(16));
    addCloseButton(titleLayout(), this, card());
    setText(kivTr("signout-tips-des"));
    addConfirmButton(1, kivTr("quit"));
    addCancelButton(0, kivTr("cancel"));
    connect(this, &KivFloatWidget::accepted, m_viewModel.get(), &KivSignOutTipViewModel::logout);
}

KivSignOutTip::~KivSignOutTip() = default;

UpdatePlatformFloatDialog::UpdatePlatformFloatDialog(int gameId, QWidget *parent)
    : FloatTextBase(parent)
    , m_gameId(gameId)
{
    SPDLOG_INFO("[PlatformFloat] UpdatePlatformFloatDialog created -- gameId={}", gameId);
    setTopOffset(98);
    setStyleSheet(QStringLiteral("#KivFloatWidget{background: transparent}"));
    style()->unpolish(this);
    style()->polish(this);

    titleLayout()->setContentsMargins(20, 16, 20, 0);
    QLabel *title = addTitleLabel(titleLayout(), card(), kivTr("zorvan-update-tips"));
    title->setStyleSheet(titleStyleTemplate().arg(16));
    setText(kivTr("game-must-check-update"));
    addConfirmButton(1, kivTr("go-to-update"));

    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigSwitchGame, this, [this](int newGameId) {
            if (newGameId == m_gameId)
                return;
            SPDLOG_INFO("[PlatformFloat] FloatDialog reject: sigSwitchGame -- m_gameId={}, "
                        "newGameId={}",
                        m_gameId, newGameId);
            reject();
        });
        connect(games.get(), &MyGamesModel::sigSwitchGameFromPush, this, [this](int pushGameId) {
            if (pushGameId == m_gameId)
                return;
            SPDLOG_INFO("[PlatformFloat] FloatDialog reject: sigSwitchGameFromPush -- "
                        "m_gameId={}, pushGameId={}",
                        m_gameId, pushGameId);
            reject();
        });
        connect(games.get(), &MyGamesModel::sigSwitchSceneFromAction, this,
                [this](ui::SceneType type) {
                    if (type != ui::SceneTypeStore)
                        return;
                    SPDLOG_INFO("[PlatformFloat] FloatDialog reject: "
                                "sigSwitchSceneFromAction(Store) -- m_gameId={}",
                                m_gameId);
                    reject();
                });
        connect(games.get(), &MyGamesModel::sigSwitchScene, this, [this](ui::SceneType type) {
            if (type != ui::SceneTypeStore)
                return;
            SPDLOG_INFO("[PlatformFloat] FloatDialog reject: sigSwitchScene(Store) -- m_gameId={}",
                        m_gameId);
            reject();
        });
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, [this] {
            SPDLOG_INFO("[PlatformFloat] FloatDialog reject: sigUserDidLogout -- m_gameId={}",
                        m_gameId);
            reject();
        });
    }
}

UpdatePlatformFloatDialog::~UpdatePlatformFloatDialog()
{
    SPDLOG_INFO("[PlatformFloat] UpdatePlatformFloatDialog destroyed -- gameId={}", m_gameId);
}
