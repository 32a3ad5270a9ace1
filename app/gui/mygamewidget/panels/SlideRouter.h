// One arrow strip of the banner tabs: a shadow fading inwards from its edge with an arrow.
#pragma once

#include <QWidget>

class KivBasePushButton;

class SlideRouter : public QWidget
{
    Q_OBJECT

public:
    // 0 the left strip, 1 the right one.
    explicit SlideRouter(int direction, QWidget *parent = nullptr);

    KivBasePushButton *button() const { return m_button; }

signals:
    void clicked(int direction);

private:
    int m_direction;
    KivBasePushButton *m_button;
};
