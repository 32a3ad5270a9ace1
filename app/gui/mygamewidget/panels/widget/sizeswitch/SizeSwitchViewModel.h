// The package switch's logic: the game's packages, the stored package index (written when the
// player picks a row) and the package menu.
#pragma once

#include "SwitchButton.h"

#include "ViewParams.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class SizeSwitchViewModel : public QObject, public std::enable_shared_from_this<SizeSwitchViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setSignalsBlocked(bool blocked) = 0;
        virtual void updateDisplayContent(const QString &description, const QString &size) = 0;
        virtual void setUnfolded(bool unfolded) = 0;
    };

    explicit SizeSwitchViewModel(Delegate *delegate);

    void setup(ViewParams params);
    // Shows the stored package, else the first recommended one (not stored), else nothing.
    void updateContent();
    void showMenu(const QPoint &anchor);

    KivMenu *menu() const { return m_menu.menu(); }

private:
    std::vector<switchbutton::SwitchMenu::Row> setupMenuItems();

    Delegate *m_delegate;
    int m_gameId = 0;
    switchbutton::SwitchMenu m_menu;
};
