// The client's general embedded web view: a QCefView whose view model carries the JavaScript
// bridge (the store page's methods, queries and events) and turns load results into signals.
// New-window requests go to the system browser (http and https only) unless the host sets the
// view to load them in place; the partner shop's completion page emits sigReturnToGame.
#pragma once

#include "CefViewWidgetViewModel.h"
#include "QCefView.h"

#include <memory>

class DocumentScripts;
class QCefSetting;

class CefViewWidget : public QCefView, public CefViewWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    CefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~CefViewWidget() override;

    const std::shared_ptr<CefViewWidgetViewModel> &viewModel() const { return m_viewModel; }

    // The store page's exposure and visibility (see CefViewWidgetViewModel).
    void exposeStore();
    void jsReady();
    void windowIsShow(bool shown);
    void notifyStoreWebExposed();
    void setWebVisible();
    void setWebHidden();
    // Subscribes the page to sign-in, sign-out and language changes.
    void initViewModel();

    // True (the default): new-window targets go to the system browser.
    void setOpenPopupsInBrowser(bool inBrowser) { m_openPopupsInBrowser = inBrowser; }
    bool openPopupsInBrowser() const { return m_openPopupsInBrowser; }

    // CefViewWidgetViewModel::Delegate
    bool vResponseQCefQuery(const QCefQuery &query) override;
    bool vBroadcastEvent(const QCefEvent &event) override;
    bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                      const QString &context) override;
    void vOnLoaded(int httpStatusCode) override;
    void vOnLoadError() override;
    void vOnCertDateInvalid() override;
    void vOnAddressChanged(qint64 frameId, const QString &url) override;
    void vSimulateClick() override;
    void vSimulateClickAt(int x, int y) override;
    void vOnJSResult(const QString &title, const QString &content) override;
    void vBrowserReloadIgnoreCache() override;

signals:
    void sigLoadSuccess();
    void sigLoadError();
    void sigCertDateInvalid();
    void sigAddressChanged(qint64 frameId, const QString &url);
    void sigReturnToGame();
    void sigJSResult(const QString &title, const QString &content);

public slots:
    void onWindowState(int windowState);
    void onReturnToGame();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool onNavigationRequest(const QString &url) override;
    bool onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                            const QString &targetFrameName, int disposition,
                            QCefSetting &settings) override;

private:
    void connectScreenChange();

    DocumentScripts *m_scripts; // a child of the view
    std::shared_ptr<CefViewWidgetViewModel> m_viewModel;
    bool m_openPopupsInBrowser = true;
    bool m_screenHookupDone = false;
};

// A transparent web view with images and without context menu.
QWidget *newCefViewWidget(const QString &url, QWidget *parent);
// A plain widget showing the picture at `imageUrl` at the bottom centre.
QWidget *newBackgroundImageWidget(const QString &imageUrl);
