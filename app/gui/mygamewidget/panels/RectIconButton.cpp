/*
 * Shows a downloaded picture as a clickable badge. The constructor and setUrl both hide the button
 * and call download(), whose result arrives in onIconDownloaded and shows the button on success.
 */
#include "RectIconButton.h"

#include "Downloader.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

RectIconButton::RectIconButton(const std::string &address, QWidget *parent)
    : KivBasePushButton(parent, {})
    , m_label(new QLabel(this))
{
    // The style sheet below selects the button by this name, so the two must change together.
    setObjectName(QStringLiteral("rectIconButton"));
    setStyleSheet(
        QStringLiteral("\n        #rectIconButton{width: 44; height: 56; border: none;}\n    "));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label->setFixedSize(44, 56);
    m_label->setScaledContents(true);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    hide();
    download(address);
}

RectIconButton::~RectIconButton()
{
    qDebug() << "~RectIconButton";
}

void RectIconButton::setUrl(const std::string &address)
{
    hide();
    download(address);
}

void RectIconButton::download(const std::string &address)
{
    // The callers have already hidden the button, so an empty address leaves it hidden.
    if (address.empty())
        return;
    fetchPicture(address, this, &RectIconButton::onIconDownloaded);
}

void RectIconButton::onIconDownloaded(bool success, std::string address, std::string bytes)
{
    if (!success)
        return;
    show();
    QPixmap picture;
    if (!decodePicture(bytes, picture))
        return;
    // The picture is fitted into 88 by 112 with its proportions kept: one of 880 by 1120 fills
    // that box, one of 200 by 200 becomes 88 by 88.
    m_label->setPixmap(
        picture.scaled(m_label->size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The cache receives the bytes as downloaded, not the scaled picture.
    Util::Net::DownloadCache::instance()->downloadToFile(address, bytes);
}
