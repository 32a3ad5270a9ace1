// The volume button's popup: a narrow frameless window with a vertical slider (0 to 100) on its
// picture. It hides itself when the pointer leaves it.
#pragma once

#include <QWidget>

class QSlider;

class T8VolumeControl : public QWidget
{
    Q_OBJECT

public:
    // A top-level window: its owner, the volume button, deletes it.
    T8VolumeControl();

    QSlider *slider() const { return m_slider; }

signals:
    void sigHide();
    // The slider's value changed.
    void volumeChanged(int volume);

protected:
    void leaveEvent(QEvent *event) override;

private:
    QSlider *m_slider;
};
