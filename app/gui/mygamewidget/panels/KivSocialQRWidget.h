// A QR-code picture of an official account or a quick-access item, downloaded into a label that
// stays hidden until the picture has arrived.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class KivSocialQRWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KivSocialQRWidget(std::string pictureAddress, QWidget *parent = nullptr);
    ~KivSocialQRWidget() override;

    QLabel *pictureLabel() const { return m_picture; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

private:
    std::string m_address;
    QLabel *m_picture;
};
