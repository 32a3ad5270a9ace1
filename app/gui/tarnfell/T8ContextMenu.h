// The round settings button of the T8 page's top bar: a click asks the game library to show the
// game's menu at the button's lower-right corner (the state widget's view model answers it).
#pragma once

#include "svgbutton/KivBasePushButton.h"

class QHBoxLayout;

class T8ContextMenu : public KivBasePushButton
{
    Q_OBJECT

public:
    explicit T8ContextMenu(int gameId, QWidget *parent = nullptr);
    ~T8ContextMenu() override;

protected:
    // Drops the hover image at once.
    void leaveEvent(QEvent *event) override;

private:
    const int m_gameId;
    QHBoxLayout *m_layout = nullptr;
};
