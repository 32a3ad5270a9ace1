// A round settings button for one game: a click asks the game library to show the game's context
// menu at the button's bottom-right corner. Title pages place it.
#pragma once

#include "GameMenuButtons.h"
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

// What the client installs for the title pages: a ContextMenu per request.
class ContextMenuButtons : public GameMenuButtons
{
public:
    QAbstractButton *make(int gameId, QWidget *parent) override;
};
