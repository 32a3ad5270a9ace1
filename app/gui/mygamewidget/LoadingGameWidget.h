// The full-size loading placeholder of the game pages and web views: an animated logo over a
// "loading" line. The animation runs from construction until setAnimationStopped(true).
#pragma once

#include <QVariantMap>
#include <QWidget>

class KivLottieLabel;

class LoadingGameWidget : public QWidget
{
    Q_OBJECT

public:
    // `params` is kept for the pages that pass one; it is not read.
    LoadingGameWidget(QWidget *parent, const QVariantMap &params);
    ~LoadingGameWidget() override;

    // True stops the animation, false starts it again.
    void setAnimationStopped(bool stopped);
    bool isAnimationStopped() const;

private:
    const QVariantMap m_params;
    KivLottieLabel *m_animation;
};
