// The edition switch's logic for the native page's edition row: the stored edition of title V63,
// the edition menu, and switching to an edition by its game id.
#pragma once

#include "EditionTable.h"
#include "SwitchButton.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class VolumeSwitchLightArrowViewModel
    : public QObject,
      public std::enable_shared_from_this<VolumeSwitchLightArrowViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setSignalsBlocked(bool blocked) = 0;
        virtual void updateDisplayContent(const QString &title, int gameId) = 0;
        virtual void setUnfolded(bool unfolded) = 0;
    };

    explicit VolumeSwitchLightArrowViewModel(Delegate *delegate);

    // Shows the stored edition, else the first (not stored).
    void updateContent();
    void showMenu(const QPoint &anchor);
    // Stores and shows edition 1 or 81; any other id is logged as an error and changes nothing.
    void switchContent(int gameId);

    KivMenu *menu() const { return m_menu.menu(); }

private:
    std::vector<switchbutton::SwitchMenu::Row> setupMenuItems();

    Delegate *m_delegate;
    const EditionTable m_editions;
    switchbutton::SwitchMenu m_menu;
};
