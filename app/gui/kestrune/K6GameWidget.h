// The K6 title's own game page (game 37).
#pragma once

#include "GameWidgetBase.h"

class K6GameWidget : public GameWidgetBase
{
    Q_OBJECT

public:
    explicit K6GameWidget(int gameId, QWidget *parent = nullptr);

    int gameId() const { return m_gameId; }

    void whenShow() override;
    void whenHide() override;

private:
    const int m_gameId;
};
