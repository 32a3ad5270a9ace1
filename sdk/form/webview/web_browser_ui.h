// CWebBrowserUI: the kit's WebBrowser control, a QWebEngineView over the control's place. Its
// event handler learns of every completed main-frame navigation and answers the page's
// window.external calls, which only trusted pages get (a web channel behind a small shim; names
// are matched without regard to case). Page alerts are swallowed and Ctrl+O is consumed.
#pragma once

#include "control.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class QWebEngineView;

class CWebBrowserEventHandler
{
public:
    virtual ~CWebBrowserEventHandler() = default;
    // After each completed main-frame navigation, with the page's address.
    virtual void NavigateComplete2(const QString &url) = 0;
    // The dispatch identifier of an external name; 0 refuses the name.
    virtual int GetIDsOfNames(const QString &name) = 0;
    // Runs the call `id` of the trusted page `page` with the first argument (empty when none);
    // false refuses it.
    virtual bool Invoke(int id, const QString &argument, const QUrl &page) = 0;
    // The names the page's window.external offers.
    virtual QStringList ExternalNames() const = 0;
};

class CWebBrowserUI : public Tolv_DuiLib::CControlUI
{
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    QString GetClass() const override { return QStringLiteral("WebBrowserUI"); }
    bool IsKindOf(const QString &name) const override;
    void SetAttribute(const QString &name, const QString &value) override;
    void SetPos(const QRect &rc) override;
    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible) override;
    void DoInit() override;

    void SetWebBrowserEventHandler(CWebBrowserEventHandler *handler) { m_handler = handler; }
    void Navigate2(const QString &url);
    // Runs `script` in the current page.
    void RunScript(const QString &script);
    QWebEngineView *GetView() const;

private:
    void CreateView();
    void ShowView();

    CWebBrowserEventHandler *m_handler = nullptr;
    QPointer<QWebEngineView> m_view;
    QString m_homePage;
    bool m_autoNavigate = false;
};
