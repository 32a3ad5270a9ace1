/*
 * Hosts a web page under a row of caption buttons and lets code switch the window between normal
 * and maximised. That switch works by clicking the maximise button, so code and user take the same
 * path, and the button's "isMax" property decides whether a click is needed. Window state changes
 * are passed on together with that button.
 */
#include "MultiMediaDialogFromWeb.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "WebWindowFrame.h"
#include "WebviewWrapper.h"
#include "svgbutton/KivButtons.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

MultiMediaDialogFromWeb::MultiMediaDialogFromWeb(const QString &url, QWidget *parent)
    : KivIndependentWindow(parent)
    , m_url(url)
{
    m_content = setUpWebWindow(this, QCoreApplication::translate("KIV", "zorva-games-viewer"));
    m_titleBar = newWebTitleBar(centralWidget());
    auto *row = new QHBoxLayout(m_titleBar);
    row->setAlignment(Qt::AlignRight);
    row->setSpacing(20);
    row->setContentsMargins(0, 4, 8, 0);
    const CaptionButtons buttons = newCaptionButtons(this, m_titleBar);
    row->addWidget(buttons.minimize);
    m_maxButton = buttons.maximize;
    row->addWidget(m_maxButton);
    row->addWidget(buttons.close);
    setTitleBar(m_titleBar);
    m_content->addWidget(m_titleBar);

    m_pageHost = new WebviewWrapper(url, this);
    m_content->addWidget(m_pageHost);
    adjustSize();
}

MultiMediaDialogFromWeb::~MultiMediaDialogFromWeb()
{
    // A maximised size is not stored, so the last normal size stays remembered. The widget base is
    // still intact in this destructor, so size() and isMaximized() can be used.
    if (!isMaximized()) {
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->setWindowViewerWindowSize(size());
    }
    qDebug() << "~MultiMediaDialogFromWeb";
}

void MultiMediaDialogFromWeb::setUrl(const QString &url)
{
    m_url = url;
    if (m_pageHost)
        m_pageHost->navigateToUrl(url);
}

bool MultiMediaDialogFromWeb::isMaxProperty() const
{
    return m_maxButton->property("isMax").toBool();
}

void MultiMediaDialogFromWeb::enterFullScreen()
{
    // The click toggles, so without this test a second call would restore the window.
    if (!isMaxProperty())
        m_maxButton->click();
}

void MultiMediaDialogFromWeb::exitFullScreen()
{
    if (isMaxProperty())
        m_maxButton->click();
}

void MultiMediaDialogFromWeb::closeEvent(QCloseEvent *event)
{
    emit closed();
    KivIndependentWindow::closeEvent(event);
}

void MultiMediaDialogFromWeb::changeEvent(QEvent *event)
{
    KivIndependentWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        followWindowState(this, m_maxButton);
}
