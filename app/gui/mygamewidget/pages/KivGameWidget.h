// The native game page of a game. Least form (its game and empty hooks), so that the page-kind
// wrapper can make it; the native page's own work grows it in place.
#pragma once

#include "GameWidgetBase.h"

class KivGameWidget : public GameWidgetBase
{
    Q_OBJECT

public:
    explicit KivGameWidget(int gameId, QWidget *parent = nullptr)
        : GameWidgetBase(parent), m_gameId(gameId)
    {}

    int gameId() const { return m_gameId; }

    void whenShow() override {}
    void whenHide() override {}
    // The page-kind wrapper's choice of edition on the two-edition title's page.
    void switchVolume(int) {}

private:
    const int m_gameId;
};
