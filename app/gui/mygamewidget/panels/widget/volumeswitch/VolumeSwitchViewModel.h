// The edition switch's logic for the edition path selector: the stored edition of title V63 and
// the edition menu; a picked row stores the edition.
#pragma once

#include "EditionTable.h"
#include "SwitchButton.h"

#include "ViewParams.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class VolumeSwitchViewModel : public QObject,
                              public std::enable_shared_from_this<VolumeSwitchViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setSignalsBlocked(bool blocked) = 0;
        virtual void updateDisplayContent(const QString &title, int gameId, int index) = 0;
        virtual void setUnfolded(bool unfolded) = 0;
    };

    explicit VolumeSwitchViewModel(Delegate *delegate);

    void setup(ViewParams params);
    // Shows the stored edition, else the one at `defaultIndex` (0 when out of range), not stored.
    void updateContent(int defaultIndex);
    void showMenu(const QPoint &anchor);

    KivMenu *menu() const { return m_menu.menu(); }

private:
    std::vector<switchbutton::SwitchMenu::Row> setupMenuItems();

    Delegate *m_delegate;
    int m_gameId = 0;
    const EditionTable m_editions;
    switchbutton::SwitchMenu m_menu;
};
