// The picture and video viewer: a top-level web window with minimise, maximise and close buttons
// whose page (the store's media page) does all the viewing. Maximised is what pages call full
// screen. Its size is remembered when it is destroyed while not maximised.
#pragma once

#include "KivIndependentWindow.h"
#include "WebviewWrapper.h"

#include <QPointer>
#include <QString>

class KivMaxButton;
class QVBoxLayout;

class MultiMediaDialogFromWeb : public KivIndependentWindow
{
    Q_OBJECT

public:
    explicit MultiMediaDialogFromWeb(const QString &url, QWidget *parent = nullptr);
    ~MultiMediaDialogFromWeb() override;

    void setUrl(const QString &url);
    // Maximises through the maximise button, unless already maximised.
    void enterFullScreen();
    // Restores through the maximise button, when maximised.
    void exitFullScreen();

    KivMaxButton *maximizeButton() const { return m_maxButton; }
    WebviewWrapper *pageHost() const { return m_pageHost; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isMaxProperty() const;

    QVBoxLayout *m_content;
    QWidget *m_titleBar;
    QPointer<WebviewWrapper> m_pageHost;
    KivMaxButton *m_maxButton;
    QString m_url;
};
