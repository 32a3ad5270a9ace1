/*
 * Builds a picture, an invisible click area and a title button, then fills them from the game's
 * main activity. Data comes once directly from the model in the constructor and afterwards through
 * the view model's delegate call. Both ways lead to `updateMainActivity`, which stores the
 * activity and style and requests the picture. `onIconDownloaded` then sizes and shows the widget
 * from those stored values.
 */
#include "KivMainActivityWidget.h"

#include "ControlStyle.h"
#include "Downloader.h"
#include "GameIdParams.h"
#include "KivLogoLabel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "svgbutton/GamePageButtons.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QSize kPictureV1(500, 200);
const QSize kPictureV2(500, 150);

} // namespace

KivMainActivityWidget::KivMainActivityWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivMainActivityWidgetViewModel>(this))
{
    setGameIdFromParams(m_params, m_gameId);
    setFixedWidth(500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picture = new KivLogoLabel(this);
    m_picture->setStyleSheet(QStringLiteral("background-color: transparent;"));
    m_picture->setFixedSize(kPictureV1);
    auto *pictureLayout = new QVBoxLayout(m_picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    // The 100 px spacer pushes the 320 by 100 button down; in the 200 px label it covers y 100 to
    // 200 and, right-aligned, x 180 to 500.
    pictureLayout->addItem(new QSpacerItem(25, 100, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_clickArea = new QPushButton(m_picture);
    m_clickArea->setFixedSize(320, 100);
    m_clickArea->setStyleSheet(QStringLiteral("background-color: transparent; border: none;"));
    m_clickArea->setCursor(Qt::PointingHandCursor);
    pictureLayout->addWidget(m_clickArea, 0, Qt::AlignRight);
    layout->addWidget(m_picture);
    layout->addItem(new QSpacerItem(25, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_title = new KivGameItemButton(kivTr("view-detail"), 14, 20, this);
    QSizePolicy keepPlace = m_title->sizePolicy();
    // The title's place stays reserved in the layout while it is hidden.
    keepPlace.setRetainSizeWhenHidden(true);
    m_title->setSizePolicy(keepPlace);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->hide();
    layout->addWidget(m_title, 0, Qt::AlignRight);
    // The casts give the list one element type, as the two buttons are of different classes. The
    // handler reads `m_activity` at click time, so the connections need no renewal when the
    // activity changes.
    for (QPushButton *button : {static_cast<QPushButton *>(m_clickArea),
                                static_cast<QPushButton *>(m_title)}) {
        connect(button, &QPushButton::clicked, this,
                [this] { m_viewModel->openLink(m_activity); });
    }
    adjustSize();

    hide();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Runs after the child widgets exist, since it hides the title and may lead to resizing the
    // picture.
    updateMainActivity(games->getMainActivityDisplayStyle(m_gameId),
                       games->getMainActivity(m_gameId));
    m_viewModel->setUp(m_params);
}

KivMainActivityWidget::~KivMainActivityWidget()
{
    qDebug() << "~KivMainActivityWidget";
}

void KivMainActivityWidget::updateMainActivity(const std::string &style,
                                               const MainActivity &activity)
{
    // The old title goes at once; the new one appears only together with its picture.
    m_title->hide();
    m_activity = activity;
    m_style = style;
    // Any style other than "v2", an empty one included, uses `image`.
    const std::string &address = m_style == "v2" ? m_activity.image_v2 : m_activity.image;
    if (address.empty()) {
        hide();
        return;
    }
    fetchPicture(address, this, &KivMainActivityWidget::onIconDownloaded);
}

void KivMainActivityWidget::onIconDownloaded(bool success, std::string url,
                                             std::string out_content)
{
    QPixmap picture;
    // A failed download or undecodable bytes leave the widget's visibility, size and picture as
    // they were.
    if (!success
        || !decodePicture(out_content, picture))
        return;
    if (isHidden())
        show();
    // Picture height plus the 12 px spacer: 200 + 12 = 212, or 150 + 12 = 162 for "v2". A title
    // adds 20, giving 232 or 182.
    int height = 212;
    if (m_style == "v2") {
        m_picture->setFixedSize(kPictureV2);
        height = 162;
    } else {
        // Back from "v2": the label is the first style's size again.
        m_picture->setFixedSize(kPictureV1);
    }
    m_picture->setPixmap(
        picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!m_activity.title.empty()) {
        m_title->setTextAndFit(QString::fromStdString(m_activity.title), 14, 20);
        m_title->show();
        height += 20;
    } else {
        m_title->hide();
    }
    setFixedHeight(height);
    // Reached only with bytes that decoded as a picture, so undecodable data is not handed to the
    // cache here.
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}
