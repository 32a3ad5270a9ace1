/*
 * Each address takes one path: the constructor or setUrl hides the widget and starts a fetch, and
 * onDownload reveals it again, decodes the bytes, scales the picture for the label and hands the
 * bytes to the download cache. A failed fetch changes nothing.
 */
#include "IconWidget.h"

#include "Downloader.h"
#include "KivLabels.h"
#include "PictureFetch.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>

IconWidget::IconWidget(const std::string &address, QWidget *parent)
    : QWidget(parent)
    , m_address(address)
    , m_label(new KivMaskLabel(1.0f, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label->setFixedSize(44, 56);
    m_label->setStyleSheet(QStringLiteral("background: transparent"));
    layout->addWidget(m_label);
    hide();
    download(m_address);
}

void IconWidget::setUrl(const std::string &address)
{
    hide();
    download(address);
}

void IconWidget::download(const std::string &address)
{
    if (address.empty())
        return;
    fetchPicture(address, this, &IconWidget::onDownload);
}

void IconWidget::onDownload(bool success, std::string address, std::string bytes)
{
    if (!success)
        return;
    if (isHidden())
        show();
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size())))
        return;
    // Expanding covers the label in both directions: a 100 x 100 picture becomes 56 x 56 for the
    // 44 x 56 label.
    m_label->setPixmap(QPixmap::fromImage(
        picture.scaled(m_label->size(), m_aspectMode, Qt::SmoothTransformation)));
    Util::Net::DownloadCache::instance()->downloadToFile(address, bytes);
}
