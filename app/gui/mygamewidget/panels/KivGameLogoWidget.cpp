/*
 * Fetches the game's library logo and shows it, scaled, in a label that the owner has to create
 * with addLogoLabel. The constructor asks for the logo once itself, and the view model can ask
 * again by calling updateLogo through the Delegate interface. A successful download ends in
 * onIconDownloaded revealing the widget and passing a decoded picture to the label and its bytes
 * to the cache.
 */
#include "KivGameLogoWidget.h"

#include "Downloader.h"
#include "GameIdParams.h"
#include "KivLogoLabel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPixmap>

KivGameLogoWidget::KivGameLogoWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivGameLogoWidgetViewModel>(this))
    , m_layout(new QHBoxLayout(this))
{
    // Must come first: the logo request below uses m_gameId.
    setGameIdFromParams(m_params, m_gameId);
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    hide();
    updateLogo(ModelProvider::getModel<MyGamesModel>()->getGameLibraryLogo(m_gameId));
    m_viewModel->setUp(m_params);
}

KivGameLogoWidget::~KivGameLogoWidget()
{
    qDebug() << "~KivGameLogoWidget";
}

void KivGameLogoWidget::addLogoLabel(const QSize &size, Qt::Alignment alignment)
{
    if (!m_logoLabel)
        m_logoLabel = new KivLogoLabel(this);
    m_logoLabel->setFixedSize(size);
    m_logoLabel->setStyleSheet(QStringLiteral("background-color: transparent;"));
    // On a repeated call Qt takes the label out of the layout before adding it again, so it is
    // held once.
    m_layout->addWidget(m_logoLabel, 0, alignment);
}

void KivGameLogoWidget::updateLogo(const std::string &address)
{
    if (address.empty())
        return;
    fetchPicture(address, this, &KivGameLogoWidget::onIconDownloaded);
}

void KivGameLogoWidget::onIconDownloaded(bool success, std::string url, std::string out_content)
{
    if (!success)
        return;
    if (isHidden())
        show();
    QPixmap picture;
    if (!decodePicture(out_content, picture)
        || !m_logoLabel)
        return;
    // The picture fits a box twice the label's size with its shape kept: for a 100 x 50 label, 400
    // x 400 becomes 100 x 100.
    m_logoLabel->setPixmap(
        picture.scaled(m_logoLabel->size() * 2, m_aspectMode, Qt::SmoothTransformation));
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}
