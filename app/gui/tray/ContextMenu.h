// A round settings button for one game: a click asks the game library to show the game's context
// menu at the button's bottom-right corner. Title pages place it.
#pragma once

#include "svgbutton/KivBasePushButton.h"

class ContextMenu : public KivBasePushButton
{
    Q_OBJECT

public:
    ContextMenu(int gameId, QWidget *parent = nullptr);
    ~ContextMenu() override;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_gameId;
};
