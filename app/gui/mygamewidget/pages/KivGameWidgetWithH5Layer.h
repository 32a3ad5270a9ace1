// The native game page with a web layer. Least form (its game and empty hooks), so that the
// page-kind wrapper can make it; the page's own work grows it in place.
#pragma once

#include "GameWidgetBase.h"

class KivGameWidgetWithH5Layer : public GameWidgetBase
{
    Q_OBJECT

public:
    explicit KivGameWidgetWithH5Layer(int gameId, QWidget *parent = nullptr)
        : GameWidgetBase(parent), m_gameId(gameId)
    {}

    int gameId() const { return m_gameId; }

    void whenShow() override {}
    void whenHide() override {}

private:
    const int m_gameId;
};
