// The T8 title's own game page, one of four variants (0 for game 28, 1 for 46, 2 for 62, 3 for
// 64).
#pragma once

#include "GameWidgetBase.h"

class T8GameWidget : public GameWidgetBase
{
    Q_OBJECT

public:
    T8GameWidget(int variant, int gameId, QWidget *parent = nullptr);

    int variant() const { return m_variant; }
    int gameId() const { return m_gameId; }

    void whenShow() override;
    void whenHide() override;

private:
    const int m_variant;
    const int m_gameId;
};
