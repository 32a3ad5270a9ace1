/*
 * Shows one downloaded picture in a label that fills the widget. The constructor hides the label
 * and starts the fetch, and onIconDownloaded reveals it on success.
 */
#include "KivSocialQRWidget.h"

#include "Downloader.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

KivSocialQRWidget::KivSocialQRWidget(std::string pictureAddress, QWidget *parent)
    : QWidget(parent)
    , m_address(std::move(pictureAddress))
    , m_picture(new QLabel(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The picture stretches to whatever size the owner gives the widget, for example the 172 by
    // 195 set by KivSocialItemWidget.
    m_picture->setScaledContents(true);
    m_picture->hide();
    layout->addWidget(m_picture);
    // Without an address nothing is fetched and the label stays hidden.
    if (m_address.empty())
        return;
    fetchPicture(m_address, this, &KivSocialQRWidget::onIconDownloaded);
}

KivSocialQRWidget::~KivSocialQRWidget()
{
    qDebug() << "~KivSocialQRWidget";
}

void KivSocialQRWidget::onIconDownloaded(bool success, std::string, std::string out_content)
{
    if (!success)
        return;
    m_picture->show();
    QPixmap picture;
    if (decodePicture(out_content, picture))
        m_picture->setPixmap(picture);
}
