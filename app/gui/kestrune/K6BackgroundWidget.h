// The native host of the K6 title's QML page: a QQuickWidget that fills it, the page's context
// objects ("callBridge", "quickUtil", "gameCallBridge") and its image provider ("imgProvider"),
// and the page functions its view model calls. The game page builds its native overlay in
// contentLayout(), which lies on the QQuickWidget.
#pragma once

#include "K6BackgroundWidgetViewModel.h"
#include "ViewParams.h"

#include <QLabel>
#include <QVariant>

#include <memory>

class GameCallBridge;
class ImageProvider;
class QHBoxLayout;
class QQuickWidget;
class QmlCallBridge;
class QuickUtil;

class K6BackgroundWidget : public QLabel, public K6BackgroundWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    static constexpr const char *kPageSource = "qrc:/qml/qml/kestrune/MainWnd.qml";

    K6BackgroundWidget(QWidget *parent, const ViewParams &params);
    ~K6BackgroundWidget() override;

    // Ignored by the page, and not called while the main window is maximised.
    void qmlShowLogo(bool show);
    void qmlContentOffset(bool lower);

    QHBoxLayout *contentLayout() const { return m_contentLayout; }
    QQuickWidget *quickWidget() const { return m_quickWidget; }
    K6BackgroundWidgetViewModel &viewModel() const { return *m_viewModel; }
    // The one bridge of the page; never deleted before the process ends.
    GameCallBridge *gameCallBridge() const { return m_gameCallBridge; }

    // K6BackgroundWidgetViewModel::Delegate
    bool isViewVisible() override;
    void setBackgroundImage(QImage image, QString path) override;
    void updateNews(std::vector<NewsTab> tabs) override;
    void updateBanner(std::vector<TitledLink> banners) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initQuickWidget();
    // Calls the page root's function with the argument (none when invalid).
    void invokePage(const char *function, const QVariant &argument = {});
    bool mainWindowMaximised() const;

    ViewParams m_params;
    std::shared_ptr<K6BackgroundWidgetViewModel> m_viewModel;
    QHBoxLayout *m_outerLayout = nullptr;
    QHBoxLayout *m_contentLayout = nullptr;
    QQuickWidget *m_quickWidget = nullptr;
    QmlCallBridge *m_callBridge = nullptr;
    GameCallBridge *m_gameCallBridge = nullptr;
    QuickUtil *m_quickUtil = nullptr;
    ImageProvider *m_imageProvider = nullptr;
    int m_gameId = 0;
};
