// The my-games area's page while nobody is signed in: its button asks for the sign-in.
#pragma once

#include "KivPlaceholderPage.h"

class KivNoLoginWidget : public KivPlaceholderPage
{
    Q_OBJECT

public:
    KivNoLoginWidget(QWidget *parent, const ViewParams &params);
    ~KivNoLoginWidget() override;
};
