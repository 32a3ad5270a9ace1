// A label that draws its whole pixmap into its whole rectangle, smoothly: a picture made at twice
// the label's size stays sharp on dense screens.
#pragma once

#include <QLabel>

class KivLogoLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KivLogoLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
