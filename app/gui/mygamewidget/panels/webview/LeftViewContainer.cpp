/*
 * Stacks a loading view and a web view in a column 450 pixels wide and lets the web view's signals
 * decide what is seen. setupContent builds both once: a successful load brings the page to the
 * front, an error hides the whole column, and nothing here shows it again.
 */
#include "LeftViewContainer.h"

#include "CefViewLighter.h"
#include "KivMainViewManager.h"
#include "LoadingViewContainer.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefSetting.h"

#include <QStackedLayout>

#include <spdlog/spdlog.h>

LeftViewContainer::LeftViewContainer(int gameId)
    : m_gameId(gameId)
    , m_stack(new QStackedLayout(this))
{
    setFixedWidth(450);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    setupContent();
}

void LeftViewContainer::setupContent()
{
    m_loading = new LoadingViewContainer;
    m_stack->addWidget(m_loading);
    QCefSetting settings;
    settings.setBackgroundColor(Qt::transparent);
    const QString url = QString::fromStdString(
        ModelProvider::getModel<MyGamesModel>()->getActivitiesAndNewsWebview(m_gameId));
    m_webView = new CefViewLighter(url, &settings, getMainWindow());
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_stack->addWidget(m_webView);
    // Index 1 is the web view only because the loading view was added first; swapping the
    // addWidget calls would swap what both indexes show.
    connect(m_webView, &CefViewLighter::sigLoadSuccess, this,
            [this] { m_stack->setCurrentIndex(1); });
    connect(m_webView, &CefViewLighter::sigLoadError, this, [this] {
        SPDLOG_ERROR("webviewContainer: load error");
        hide();
    });
    m_stack->setCurrentIndex(0);
}
