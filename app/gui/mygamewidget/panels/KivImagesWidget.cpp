/*
 * Keeps a slide view filled with the pictures of a banner list. updateImages starts one download
 * per entry that has an image, and onIconDownloaded inserts each picture in list order, whatever
 * order the downloads end in. m_addresses holds the listed addresses and m_shown those of the
 * pictures in the view; m_shown has to match the view index by index, because onImageClicked looks
 * the clicked address up there. m_pending counts open downloads and decides when a waiting list
 * may start.
 */
#include "KivImagesWidget.h"

#include "BehaviorModel.h"
#include "Downloader.h"
#include "GameIdParams.h"
#include "KivSlideView.h"
#include "ModelProvider.h"
#include "PanelTimings.h"
#include "MyGamesModel.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

KivImagesWidget::KivImagesWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivImagesWidgetViewModel>(this))
{
    setGameIdFromParams(m_params, m_gameId);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("kivImagesWidget"));
    setStyleSheet(
        QStringLiteral("#kivImagesWidget{background: #4dcaccce; border: 1px solid #29000000}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_slideView = new KivSlideView(this, 398, true, true, true, 16.0f / 9.0f, 398, 960,
                                   float(panels::PanelTimings::current().slideIntervalMs),
                                   2, ViewParams());
    m_slideView->setObjectName(QStringLiteral("myGameSlideView"));
    m_slideView->setStyleSheet(QStringLiteral("#myGameSlideView{background: transparent;}"));
    connect(m_slideView, &KivSlideView::signalImageClicked, this,
            &KivImagesWidget::onImageClicked);
    layout->addWidget(m_slideView);
    updateImages(ModelProvider::getModel<MyGamesModel>()->getBanners(m_gameId));
    m_viewModel->setUp(m_params);
}

KivImagesWidget::~KivImagesWidget()
{
    qDebug() << "~KivImagesWidget";
}

void KivImagesWidget::updateImages(std::vector<TitledLink> list)
{
    setVisible(!list.empty());
    // A later list overwrites the waiting one; starting it now would mix two lists' downloads in
    // m_pending and m_previousCount.
    if (m_pending > 0) {
        m_waiting = std::move(list);
        return;
    }
    m_slideView->setAutoSlideInterval(0);
    m_slideView->setCurrentIndex(0, false, false, slideview::SCROLL_NONE);
    // Marks how many leading addresses belong to the old list: with 3 old and 2 new ones,
    // m_addresses grows to 5 and dropPreviousSet later erases the first 3.
    m_previousCount = int(m_addresses.size());
    for (const TitledLink &entry : list) {
        if (entry.image.empty())
            continue;
        // Counted and listed before the fetch, so onIconDownloaded finds both in place however
        // soon it is called.
        ++m_pending;
        m_addresses.push_back(entry.image);
        fetchPicture(entry.image, this, &KivImagesWidget::onIconDownloaded);
    }
}

void KivImagesWidget::dropPreviousSet()
{
    if (m_previousCount <= 0)
        return;
    // Backwards, so that a removal doesn't shift the indices still to come.
    for (int i = m_slideView->count() - 1; i >= 0; --i)
        m_slideView->removeImage(i);
    m_shown.clear();
    m_addresses.erase(m_addresses.begin(), m_addresses.begin() + m_previousCount);
    m_previousCount = 0;
}

void KivImagesWidget::onIconDownloaded(bool success, std::string url, std::string out_content)
{
    // The first download to end clears the old set, even when it failed; later calls find
    // m_previousCount at 0 and do nothing.
    dropPreviousSet();
    if (m_pending > 0)
        --m_pending;
    QPixmap picture;
    const bool decoded
        = success
          && decodePicture(out_content, picture);
    const auto listed = std::find(m_addresses.begin(), m_addresses.end(), url);
    if (decoded && listed != m_addresses.end()) {
        // Its place among the pictures that arrived: those listed before it come first, so a
        // picture that never arrives moves no other.
        const auto order = listed - m_addresses.begin();
        // With a, b, c listed and a, c shown, b has order 1; only a is listed before it, so b goes
        // to position 1.
        const auto position = std::count_if(m_shown.begin(), m_shown.end(),
                                            [&](const std::string &shown) {
                                                return std::find(m_addresses.begin(),
                                                                 m_addresses.end(), shown)
                                                           - m_addresses.begin()
                                                       < order;
                                            });
        m_slideView->insertImage(int(position), picture);
        m_shown.insert(m_shown.begin() + position, url);
        Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
        if (m_pending == 0) {
            m_slideView->setCurrentIndex(0, false, false, slideview::SCROLL_NONE);
            m_slideView->setAutoSlideInterval(panels::PanelTimings::current().bannerIntervalMs);
        }
    }
    if (m_pending == 0 && m_waiting) {
        std::vector<TitledLink> newest = std::move(*m_waiting);
        // A moved-from optional still holds a value, so without the reset the emptied list would
        // be taken as waiting again.
        m_waiting.reset();
        updateImages(std::move(newest));
    }
}

void KivImagesWidget::onImageClicked(int index)
{
    if (index < 0 || index >= int(m_shown.size()))
        return;
    const std::string &address = m_shown.at(size_t(index));
    m_viewModel->openLinkOf(address);
    // Only the path of the address is reported, percent-decoded, with no host and no query.
    const QString path = QUrl(QString::fromStdString(address)).path(QUrl::FullyDecoded);
    ModelProvider::getModel<BehaviorModel>()->gameBannerClick(m_gameId, path.toStdString());
}
