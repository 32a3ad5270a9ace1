// A top-level web window with its own title bar (back, minimise, maximise and close buttons) over
// a page host: the feedback and customer-service page, a game's inner browser, the student
// verification page and the FAQ of the start-up error page. It deletes itself when closed, after
// emitting closed().
#pragma once

#include "KivIndependentWindow.h"
#include "WebviewWrapper.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class KivGoBackButton;
class KivMaxButton;
class KivSvgWidget;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

class BackButtonWebViewWindow : public KivIndependentWindow
{
    Q_OBJECT

public:
    static constexpr int kButtonSpacing = 20;
    static constexpr int kBackTitleSpacing = 16;

    explicit BackButtonWebViewWindow(const QString &url, QWidget *parent = nullptr);
    ~BackButtonWebViewWindow() override;

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    void setTitle(const QString &title);
    // The title label shows the text; an empty text hides it.
    void setTitleText(const QString &text);
    // A 20 x 20 icon first in the title bar, the label's text and the window title.
    void setTitleIcon(const QString &svgPath, const QString &text);
    // True: pages' pop-ups open in the system browser; false: they load in this window.
    void setViewFlag(bool inBrowser);
    // True: a page that fails shows the network error page; false: the window keeps the view.
    void setWrapperFlag(bool showErrorPage);
    void setExactSize(int width, int height);
    // Shows or hides the maximise button with its spacers and the caption's double-click.
    void setMaximizeButtonVisible(bool visible);
    // Lets pages of `url`'s origin reach the client through the bridge.
    void addTrustedOrigin(const QUrl &url);
    bool executeJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                     const QString &context);

    WebviewWrapper *pageHost() const { return m_pageHost; }
    KivGoBackButton *backButton() const { return m_backButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    KivMaxButton *maximizeButton() const { return m_maxButton; }
    int titleSpacing() const;
    int buttonSpacing() const;

signals:
    void closed();
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void sigJSResult(const QString &title, const QString &content);
    void sigInvokeMethod(int browserId, qint64 frameId, const QString &method,
                         const QVariantList &arguments);

public slots:
    void onBackButtonClicked();
    void onCloseWindow();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void adjustTitleSpacing();

    QVBoxLayout *m_content;
    QWidget *m_titleBar;
    KivGoBackButton *m_backButton;
    QLabel *m_titleLabel;
    QSpacerItem *m_titleSpacer;
    QSpacerItem *m_minSpacer;
    QSpacerItem *m_maxSpacer;
    QPointer<WebviewWrapper> m_pageHost;
    KivMaxButton *m_maxButton;
    QString m_url;
    KivSvgWidget *m_titleIcon = nullptr;
};
