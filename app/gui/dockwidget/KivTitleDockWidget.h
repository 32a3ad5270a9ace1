// The title dock: the row of navigation and account controls in the main window's top bar. On the
// left the tab area (back button, store and my-games tabs with their red underlines); on the
// right the more-games switch, feedback, download, friends, account menu, upgrade and sign-in
// buttons and a separator. It is the view of KivTitleDockWidgetViewModel, hands clicks to it and
// keeps its children's visibility in step with the channel, the sign-in state and the games
// strip's roll state.
//
// Two modes: the tab mode shows the tab area and hides the more-games switch; the more-games mode
// (games strip rolled up, single-game channel packages) hides the tab area and may show the switch.
#pragma once

#include "KivTitleDockWidgetViewModel.h"

#include <QButtonGroup>
#include <QWidget>

#include <memory>

class FeedbackButton;
class KivAccountButton;
class KivFriendEntry;
class KivGoBackButton;
class KivLottieButton;
class KivMyGameButton;
class KivSearchView;
class KivStoreButton;
class KivTitleBarMenuButton;
class KivVSeperatorWidget;
class MoreGameButton;
class MoreGameEntryButton;
class QHBoxLayout;
class QPropertyAnimation;
class QStackedLayout;
class QSvgWidget;
class UpgradeButton;

class KivTitleDockWidget : public QWidget, public KivTitleDockWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // The central scene window's view selection; the dock does not use the values.
    enum ViewType { ViewTypeStore = 0, ViewTypeGame = 1 };
    Q_ENUM(ViewType)

    // The tool bar passes 0 and itself.
    KivTitleDockWidget(int enterFrom, QWidget *parent);
    ~KivTitleDockWidget() override;

    // True when the more-games switch must stay hidden whatever the mode; logs every call.
    bool shouldHideMoreGames() const;

    // Delegate operations: the view model decides when each runs.
    void selectTab(int sceneType, int gameId) override;
    void setEnterFrom(int from) override;
    void setDownloadButtonHidden(bool hidden) override;
    void refreshMessageDot() override;
    void refreshFriendEntry() override;
    void setSignInButtonHidden(bool hidden, bool init) override;
    void setChannelReleased(bool released) override;
    void updateMessageDot(std::pair<std::int32_t, std::int32_t> counts) override;
    void releaseChannel() override;
    void lockChannel() override;
    void clearMessageDot() override;
    void onLoginStateChanged(bool signedIn) override;
    void onRolledUp(bool isUp) override;
    void animateTabs(bool out) override;
    void uncheckMenuButton() override;
    void clickDownloadButton() override;

    KivTitleDockWidgetViewModel *viewModel() const { return m_viewModel.get(); }
    QWidget *tabArea() const { return m_tabArea; }
    QWidget *moreGamesSwitch() const { return m_moreGamesSwitch; }
    KivSearchView *searchView() const { return m_searchView; }
    QStackedLayout *moreGamesPages() const { return m_moreGamesPages; }
    KivStoreButton *storeTab() const { return m_storeTab; }
    KivMyGameButton *myGamesTab() const { return m_myGamesTab; }
    QSvgWidget *storeUnderline() const { return m_storeUnderline; }
    QSvgWidget *myGamesUnderline() const { return m_myGamesUnderline; }
    KivGoBackButton *backButton() const { return m_backButton; }
    MoreGameButton *moreGameButton() const { return m_moreGameButton; }
    MoreGameEntryButton *moreGameEntryButton() const { return m_moreGameEntryButton; }
    FeedbackButton *feedbackButton() const { return m_feedbackButton; }
    KivLottieButton *downloadButton() const { return m_downloadButton; }
    KivFriendEntry *friendEntry() const { return m_friendEntry; }
    KivTitleBarMenuButton *menuButton() const { return m_menuButton; }
    UpgradeButton *upgradeButton() const { return m_upgradeButton; }
    KivAccountButton *signInButton() const { return m_signInButton; }
    KivVSeperatorWidget *separator() const { return m_separator; }
    QPropertyAnimation *tabAnimation() const { return m_tabAnimation; }

public slots:
    // The community page left the store tab (false) or came back to it (true).
    void RefreshStoreTabStatus(bool isStore);
    void gotoStroeAndSetButtonUnchecked();

private:
    static bool signedIn();
    static bool channelReleased();
    static bool subChannelHidesFunctions();

    void setupUi();
    void setupTabs();
    void setupMoreGameButton();
    void setupFeedbackButton();
    void setupDownloadButton();
    void setupFriendEntry();
    void setupMenuButton();
    void setupUpgradeWidget();
    void setupSignInButton();

    void onStoreTabClicked();
    void onMyGamesTabClicked();
    void onMoreGameButtonClicked();
    void onInstalledGameBriefList();
    void onFriendEntryClicked();
    void onUpgradeClicked();
    void updateMoreGamesVisibility();
    void showTabMode();
    void clearTabs();
    void setMenuDot(bool visible);

    QButtonGroup m_tabGroup;
    KivStoreButton *m_storeTab = nullptr;
    KivMyGameButton *m_myGamesTab = nullptr;
    QSvgWidget *m_storeUnderline = nullptr;
    QSvgWidget *m_myGamesUnderline = nullptr;
    KivGoBackButton *m_backButton = nullptr;
    QWidget *m_tabArea = nullptr;
    KivSearchView *m_searchView = nullptr;
    QWidget *m_moreGamesSwitch = nullptr;
    QStackedLayout *m_moreGamesPages = nullptr;
    MoreGameButton *m_moreGameButton = nullptr;
    MoreGameEntryButton *m_moreGameEntryButton = nullptr;
    FeedbackButton *m_feedbackButton = nullptr;
    KivLottieButton *m_downloadButton = nullptr;
    KivFriendEntry *m_friendEntry = nullptr;
    KivTitleBarMenuButton *m_menuButton = nullptr;
    UpgradeButton *m_upgradeButton = nullptr;
    KivAccountButton *m_signInButton = nullptr;
    KivVSeperatorWidget *m_separator = nullptr;
    QHBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_rightLayout = nullptr;
    QPropertyAnimation *m_tabAnimation = nullptr;
    int m_enterFrom;
    std::shared_ptr<KivTitleDockWidgetViewModel> m_viewModel;
    qint64 m_lastUpgradeClickAt = 0;
};
