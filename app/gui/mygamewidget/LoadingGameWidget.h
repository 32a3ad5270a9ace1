// The full-size loading placeholder of the game scene, the game pages and the web views: a small
// animated logo over a "loading" line, kept 72 px above the page's bottom edge. The animation
// runs from construction until setAnimationStopped(true).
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

    // True stops the animation on its first frame, false starts it again.
    void setAnimationStopped(bool stopped);
    bool isAnimationStopped() const;

private:
    const QVariantMap m_params;
    KivLottieLabel *m_animation;
};
