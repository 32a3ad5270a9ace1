// One entry of the games strip's overflow list: a push button with the game's name, checked for
// the current game. The games strip's own issue brings the icon and the rest of its look.
#pragma once

#include "MyGamesTypes.h"
#include "svgbutton/KivBasePushButton.h"

class QLabel;

class KivMenuGameItem : public KivBasePushButton
{
    Q_OBJECT
public:
    KivMenuGameItem(const GameItemInfo &record, QWidget *parent = nullptr,
                    const ViewParams &params = {});
    ~KivMenuGameItem() override;

    // The checked or unchecked style sheet; the current game's entry is checked.
    void applyCheckedStyle(bool checked);
    // Shows the name elided on the right to the entry's text width.
    void setElidedName(const QString &name);

    const GameItemInfo &record() const { return m_record; }

private:
    QLabel *m_nameLabel;
    GameItemInfo m_record;
};
