// A push button that carries a small animation and stops it at its first frame while hidden.
#pragma once

#include "KivBasePushButton.h"

class KivLottieLabel;
class QVBoxLayout;

class KivLottieButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivLottieButton(QWidget *parent = nullptr);
    ~KivLottieButton() override;

    void setLottieFile(const QString &path);
    KivLottieLabel *label() const { return m_label; }

public slots:
    void onPaused(bool paused);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVBoxLayout *m_layout;
    KivLottieLabel *m_label;
    bool m_paused = false;
};
