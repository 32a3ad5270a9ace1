// The age-level badge: a button showing a downloaded picture in a 44 x 56 label, hidden until
// the picture arrives.
#pragma once

#include "svgbutton/KivBasePushButton.h"

#include <string>

class QLabel;

class RectIconButton : public KivBasePushButton
{
    Q_OBJECT

public:
    // Hidden; downloads `address` unless it is empty.
    explicit RectIconButton(const std::string &address, QWidget *parent = nullptr);
    ~RectIconButton() override;

    // Hides the button and downloads `address` unless it is empty.
    void setUrl(const std::string &address);

    QLabel *label() const { return m_label; }

public slots:
    // Shows the button once bytes arrived; the picture is drawn from twice the label's size.
    void onIconDownloaded(bool success, std::string address, std::string bytes);

private:
    void download(const std::string &address);

    QLabel *m_label;
};
