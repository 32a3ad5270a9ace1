// A game's own web page inside the game page: the web view with the game page's bridge tables
// (CefGameWidgetViewModel), the client's events to the page, the load and readiness results as
// signals, and the web-command links. The page's own origin is trusted besides the platform's.
#pragma once

#include "CefGameWidgetViewModel.h"
#include "QCefView.h"

#include <QMutex>

#include <memory>

class CefGameWidget : public QCefView, public CefGameWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // `intervals` are the view model's; tests shorten them.
    CefGameWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr,
                  CefGameWidgetViewModel::Intervals intervals = {});
    ~CefGameWidget() override;

    // Sends "switchGame" to a game shown as a web page, then clicks into the page; nothing for
    // any other game.
    void switchGame(int gameId);
    void switchToCommunity(int gameId);
    void notifyRolling(bool isUp);
    // Asks the page to reload itself; the view reloads it when the page cannot.
    void reloadPage();
    void setWebVisible();
    void setWebHidden();

    int currentGameId() const { return m_currentGameId; }
    bool webVisible() const { return m_webVisible; }
    CefGameWidgetViewModel *viewModel() const { return m_viewModel.get(); }

signals:
    void sigLoadSuccess();
    void sigLoadError();
    void sigCertDateInvalid(); // declared for the page hosts; this view never emits it
    void sigH5LoadError();
    void sigH5LoadSuccess();

public slots:
    void onWindowState(int status);
    void onGameBranchSwitched(int appGroupId, int gameId, bool onlyToUpdateWeb);
    void onLogout();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    bool onNavigationRequest(const QString &url) override;
    bool onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                            const QString &targetFrameName, int disposition,
                            QCefSetting &settings) override;

private:
    void vBrowserReload() override;
    void vOnH5LoadResult(bool ok) override;
    bool vResponseQCefQuery(const QCefQuery &query) override;
    bool vBroadcastEvent(const QCefEvent &event) override;
    bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                      const QString &context) override;
    void vOnLoaded(int httpStatusCode) override;
    void vOnLoadError() override;
    void vSimulateClick() override;
    void vBrowserReloadIgnoreCache() override;

    void connectSignals();
    void sendWebVisible(bool visible);

    std::shared_ptr<CefGameWidgetViewModel> m_viewModel;
    bool m_webVisible = false;
    int m_currentGameId = 0;
    QMutex m_loadResultMutex;
};
