// The loading placeholder: a small logo animation above a loading text, on the page's dark
// background. The animation runs from construction; the owner stops and restarts it.
#pragma once

#include <QWidget>

#include <string>
#include <unordered_map>

class KivLottieLabel;

class LoadingGameWidget : public QWidget
{
    Q_OBJECT

public:
    // `options` is kept and not read; callers pass an empty map.
    LoadingGameWidget(QWidget *parent, const std::unordered_map<std::string, std::string> &options);
    ~LoadingGameWidget() override;

    // True stops the animation, false starts it again.
    void setAnimationStopped(bool stopped);
    bool isAnimationStopped() const;

private:
    const std::unordered_map<std::string, std::string> m_options;
    KivLottieLabel *m_animation;
};
