// One page of the banner tabs: the banner's picture; a click hands on its link.
#pragma once

#include <QLabel>

#include <string>

class SlideViewPage : public QLabel
{
    Q_OBJECT

public:
    SlideViewPage(std::string image, std::string link);

signals:
    void clicked(std::string link);

public slots:
    void onDownloaded(bool suc, std::string url, std::string out_content);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::string m_image;
    std::string m_link;
};
