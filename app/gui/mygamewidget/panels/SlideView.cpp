#include "SlideView.h"

#include "BehaviorModel.h"
#include "Downloader.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "PanelTimings.h"
#include "SlideRouter.h"
#include "SlideViewPage.h"
#include "PictureFetch.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char kTabSheet[]
    = "QTabWidget::pane{border: none; background: transparent; bottom: -36px;}"
      "QTabWidget::tab-bar{alignment: center;}"
      "QTabBar{font-family: \"Microsoft YaHei\", \"Microsoft YaHei UI\", \"PingFang SC\","
      " sans-serif;}"
      "QTabBar::tab{width: 100px; height: 36px; color: white; font-size: 12px;"
      " text-align: center; border: none;"
      " background-image: url(:/png/icon/slideview/tab_normal.png);}"
      "QTabBar::tab:hover{background-image: url(:/png/icon/slideview/tab_hover.png);}"
      "QTabBar::tab:selected{background-image: url(:/png/icon/slideview/tab_selected.png);}"
      "QTabBar::tab:!selected{margin: 0px;}"
      "QTabBar::tear{width: 0px;}"
      "QTabBar::scroller{width: 0px;}";

} // namespace

SlideView::SlideView(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<SlideViewViewModel>(this))
    , m_timer(new QTimer(this))
    , m_gameId(gameId)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("SlideView"));
    setStyleSheet(QStringLiteral("#SlideView{border: 1px solid #29000000; background:#4dcaccce}"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_tabs = new QTabWidget(this);
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setIconSize(QSize(100, 36));
    m_tabs->setCursor(Qt::PointingHandCursor);
    m_tabs->setStyleSheet(QString::fromLatin1(kTabSheet));
    m_layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::tabBarClicked, this, &SlideView::tabBarClicked);
    connectCurrentChanged();

    auto *corner = new QWidget(m_tabs);
    corner->setStyleSheet(QStringLiteral("background:#464649; border-top-left-radius: 2px 18px"));
    corner->setFixedSize(2, 36);
    corner->move(397, 188);

    auto *routers = new QHBoxLayout(m_tabs);
    routers->setContentsMargins(0, 0, 0, 36);
    routers->addSpacing(0);
    m_left = new SlideRouter(0);
    m_left->setFixedWidth(80);
    routers->addWidget(m_left);
    routers->addStretch(1);
    m_right = new SlideRouter(1);
    m_right->setFixedWidth(80);
    routers->addWidget(m_right);
    for (SlideRouter *router : {m_left, m_right}) {
        connect(router, &SlideRouter::clicked, this, &SlideView::onShift);
        router->hide();
    }

    m_timer->setObjectName(QStringLiteral("slideTimer"));
    m_timer->setInterval(panels::PanelTimings::current().slideIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &SlideView::onSlideTimeout);
    m_timer->start();

    m_viewModel->setUp(m_gameId);

    for (QObject *child : m_tabs->tabBar()->children()) {
        auto *button = qobject_cast<QToolButton *>(child);
        if (!button)
            continue;
        if (!m_scrollLeft)
            m_scrollLeft = button;
        else if (!m_scrollRight)
            m_scrollRight = button;
    }
}

void SlideView::connectCurrentChanged()
{
    m_currentChanged
        = connect(m_tabs, &QTabWidget::currentChanged, this, &SlideView::currentChanged);
}

void SlideView::addPage(const TitledLink &banner)
{
    if (banner.image.empty() || (!banner.title_icon.empty() && !banner.title.empty()))
        return;
    auto *page = new SlideViewPage(banner.image, banner.url);
    connect(page, &SlideViewPage::clicked, this, &SlideView::onOpenExternal);
    const QString text
        = banner.title_icon.empty() ? QString::fromStdString(banner.title) : QString();
    const int index = m_tabs->addTab(page, text);
    if (!text.isEmpty())
        return;
    fetchPicture(banner.title_icon, this, [this, index](bool ok, std::string url, std::string bytes) {
        tabIconDownloaded(ok, std::move(url), std::move(bytes), index);
    });
}

void SlideView::clearPages()
{
    m_timer->stop();
    m_previousIndex = -1;
    disconnect(m_currentChanged);
    while (m_tabs->count() > 0) {
        m_tabs->widget(0)->deleteLater();
        m_tabs->removeTab(0);
    }
}

void SlideView::startAutoSlide()
{
    connectCurrentChanged();
    m_timer->start();
}

void SlideView::tabIconDownloaded(bool ok, std::string url, std::string out_content, int index)
{
    QPixmap picture;
    if (!ok
        || !decodePicture(out_content, picture))
        return;
    QPixmap icon(200, 72);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.drawPixmap(QRect(20, 12, 160, 48), picture);
    }
    m_tabs->setTabIcon(index, QIcon(icon));
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}

void SlideView::tabBarClicked(int index)
{
    QTimer::singleShot(0, this, [this, index] {
        const QRect tab = m_tabs->tabBar()->tabRect(index);
        if (tab.x() == 0 && index >= 1 && m_scrollLeft)
            m_scrollLeft->click();
        else if (tab.x() == 298 && m_scrollRight)
            m_scrollRight->click();
    });
}

void SlideView::currentChanged(int index)
{
    if (m_previousIndex == -1) {
        m_previousIndex = index;
        return;
    }
    QWidget *previous = m_tabs->widget(m_previousIndex);
    QWidget *next = m_tabs->widget(index);
    if (!previous || !next) {
        m_previousIndex = index;
        return;
    }
    const QPixmap from = previous->grab();
    const QPixmap to = next->grab();
    const int w = previous->width();
    const int h = previous->height();
    QImage strip(2 * w, h, QImage::Format_ARGB32);
    strip.fill(Qt::black);
    const bool forward = m_previousIndex < index;
    {
        QPainter painter(&strip);
        painter.drawPixmap(0, 0, forward ? from : to);
        painter.drawPixmap(w, 0, forward ? to : from);
    }
    auto *label = new QLabel(m_tabs);
    label->setPixmap(QPixmap::fromImage(strip));
    label->setFixedSize(2 * w, h);
    label->setScaledContents(true);
    label->stackUnder(m_tabs->tabBar());
    auto *animation = new QPropertyAnimation(label, "geometry", this);
    animation->setDuration(panels::PanelTimings::current().slideTransitionMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(forward ? QRect(0, 0, w, h) : QRect(-w, 0, 2 * w, h));
    animation->setEndValue(forward ? QRect(-w, 0, 2 * w, h) : QRect(0, 0, w, h));
    connect(animation, &QPropertyAnimation::finished, this, [animation, label] {
        animation->deleteLater();
        label->deleteLater();
    });
    m_transition = animation;
    label->show();
    animation->start();
    m_previousIndex = index;
}

void SlideView::onShift(int sid)
{
    const int count = m_tabs->count();
    int target = m_tabs->currentIndex() + (sid != 0 ? 1 : -1);
    if (target < 0)
        target = count - 1;
    if (target >= count)
        target = 0;
    m_tabs->setCurrentIndex(target);
}

void SlideView::onSlideTimeout()
{
    if (!isVisible())
        return;
    int target = m_tabs->currentIndex() + 1;
    if (target >= m_tabs->count())
        target = 0;
    m_tabs->setCurrentIndex(target);
}

void SlideView::onOpenExternal(std::string url)
{
    const QUrl link(QString::fromStdString(url), QUrl::TolerantMode);
    Util::openExternalLink(link);
    ModelProvider::getModel<BehaviorModel>()->gameBannerClick(
        m_gameId, link.path(QUrl::FullyDecoded).toStdString());
}

void SlideView::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    m_left->show();
    m_right->show();
    m_timer->stop();
}

void SlideView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_left->hide();
    m_right->hide();
    m_timer->start();
}
