#include "SlideViewPage.h"

#include "Downloader.h"
#include "PictureFetch.h"

#include <QImage>
#include <QPixmap>

SlideViewPage::SlideViewPage(std::string image, std::string link)
    : m_image(std::move(image))
    , m_link(std::move(link))
{
    setObjectName(QStringLiteral("slideViewPage"));
    setStyleSheet(
        QStringLiteral("#slideViewPage{border:none; border-radius:4px; background:transparent}"));
    setScaledContents(true);
    fetchPicture(m_image, this, &SlideViewPage::onDownloaded);
}

void SlideViewPage::onDownloaded(bool suc, std::string url, std::string out_content)
{
    QImage picture;
    if (!suc
        || !picture.loadFromData(reinterpret_cast<const uchar *>(out_content.data()),
                                 int(out_content.size())))
        return;
    setPixmap(QPixmap::fromImage(picture));
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}

void SlideViewPage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked(m_link);
}
