// The my-games area's page for a signed-in player without games: its button takes the player to
// the store.
#pragma once

#include "KivPlaceholderPage.h"

class KivEmptyWidget : public KivPlaceholderPage
{
    Q_OBJECT

public:
    KivEmptyWidget(QWidget *parent, const ViewParams &params);
    ~KivEmptyWidget() override;
};
