// The stand-in of a web column while its page loads: a pattern with a band of light sweeping
// across it from the left every 1.5 s while it is visible.
#pragma once

#include <QWidget>

class QLabel;
class QPropertyAnimation;

class LoadingViewContainer : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingViewContainer(QWidget *parent = nullptr);

    QPropertyAnimation *sweep() const { return m_sweep; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_light;
    QPropertyAnimation *m_sweep;
};
