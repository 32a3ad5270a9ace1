// The game page with a web layer: over the game's animated background, its activities-and-news web
// page full size, and on top of it at the bottom right the launch area: the install-path row, the
// state button and the tip that tells a signed-out player the game is downloading.
#pragma once

#include "GameWidgetBase.h"
#include "KivGameWidgetWithH5LayerViewModel.h"

#include <memory>

class CefViewWidget;
class KivGameStateWidget;
class PathSelectWidget;
class QHBoxLayout;
class QVBoxLayout;
class RightArrowTip;

class KivGameWidgetWithH5Layer : public GameWidgetBase,
                                 public KivGameWidgetWithH5LayerViewModel::Delegate
{
    Q_OBJECT

public:
    KivGameWidgetWithH5Layer(int gameId, QWidget *parent = nullptr);
    ~KivGameWidgetWithH5Layer() override;

    const std::shared_ptr<KivGameWidgetWithH5LayerViewModel> &viewModel() const
    {
        return m_viewModel;
    }
    RightArrowTip *downloadingTip() const { return m_tip; }
    PathSelectWidget *pathRow() const { return m_pathRow; }
    KivGameStateWidget *stateWidget() const { return m_stateWidget; }
    CefViewWidget *webView() const { return m_webView; }
    QHBoxLayout *barLayout() const { return m_barLayout; }

    void whenShow() override;
    void whenHide() override;

    void setTipVisible(bool visible) override;
    void notifyRolling(bool isUp) override;
    void setDownloadTimeLeft(int timeLeft) override;
    void reloadPage() override;

public slots:
    // The download check of this page's game: the path row hides while it runs.
    void onDownloadCheck(int gameId, bool status);
    void onSwitchToCommunity(int gameId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildStateContainer(QVBoxLayout *launchColumn);

    int m_gameId;
    QHBoxLayout *m_barLayout = nullptr;
    QVBoxLayout *m_launchLayout = nullptr;
    std::shared_ptr<KivGameWidgetWithH5LayerViewModel> m_viewModel;
    bool m_shown = false;
    RightArrowTip *m_tip = nullptr;
    QVBoxLayout *m_backgroundLayout = nullptr;
    PathSelectWidget *m_pathRow = nullptr;
    KivGameStateWidget *m_stateWidget = nullptr;
    CefViewWidget *m_webView = nullptr;
};
