// One age-rating badge: a downloaded picture in a 44 x 56 label, hidden until it arrives.
#pragma once

#include <QWidget>

#include <string>

class KivMaskLabel;

class IconWidget : public QWidget
{
    Q_OBJECT

public:
    // Hidden; downloads `address` unless it is empty.
    explicit IconWidget(const std::string &address, QWidget *parent = nullptr);

    // Hides the badge and downloads `address` unless it is empty.
    void setUrl(const std::string &address);

    KivMaskLabel *label() const { return m_label; }

public slots:
    // Shows the badge once bytes arrived; bytes that are no picture leave the label as it was.
    void onDownload(bool success, std::string address, std::string bytes);

private:
    void download(const std::string &address);

    std::string m_address;
    KivMaskLabel *m_label;
    Qt::AspectRatioMode m_aspectMode = Qt::KeepAspectRatioByExpanding;
};
