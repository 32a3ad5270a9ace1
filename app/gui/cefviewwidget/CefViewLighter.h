// The light web view of panels and dialogs (the child-control pages, a game page's web panel): a
// QCefView with a small bridge table (CefViewLighterViewModel) whose load results become
// sigLoadSuccess and sigLoadError. New-window targets go to the system browser (http and https
// only), the partner shop's pages load in place, and its completion page emits sigReturnToGame.
#pragma once

#include "CefViewLighterViewModel.h"
#include "QCefView.h"

#include <QSize>

#include <memory>

class DocumentScripts;
#include <string>

class CefViewLighter : public QCefView, public CefViewLighterViewModel::Delegate
{
    Q_OBJECT

public:
    CefViewLighter(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~CefViewLighter() override;

    const std::shared_ptr<CefViewLighterViewModel> &viewModel() const { return m_viewModel; }

    // CefViewLighterViewModel::Delegate
    bool vResponseQCefQuery(const QCefQuery &query) override;
    bool vBroadcastEvent(const QCefEvent &event) override;
    bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                      const QString &context) override;
    void vOnLoaded(int httpStatusCode) override;
    void vOnLoadError() override;
    void vWebAction(int action) override;
    QString vGetProperty(const QString &name) override;
    void vResize(int width, int height) override;

signals:
    void sigLoadSuccess();
    void sigLoadError();
    // Declared for the hosts; this view never emits it.
    void sigParamPair(std::string code, std::string state, std::string type);
    void sigAddressChanged(qlonglong frameId, const QString &url);
    void sigReturnToGame();
    void sigWebAction(int action);
    void sigResize(QSize size);

public slots:
    void onReturnToGame();

protected:
    bool onNavigationRequest(const QString &url) override;
    bool onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                            const QString &targetFrameName, int disposition,
                            QCefSetting &settings) override;

private:
    DocumentScripts *m_scripts; // a child of the view
    std::shared_ptr<CefViewLighterViewModel> m_viewModel;
};
