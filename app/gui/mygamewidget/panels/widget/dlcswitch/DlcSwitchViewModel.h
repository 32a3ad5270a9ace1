// The DLC option switch's logic: the game's DLC options, the stored option and the option menu.
// It writes nothing; its creator stores the option the view reports.
#pragma once

#include "SwitchButton.h"

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class DlcSwitchViewModel : public QObject, public std::enable_shared_from_this<DlcSwitchViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setSignalsBlocked(bool blocked) = 0;
        virtual void updateDisplayContent(const QString &name, const QList<int> &contentIds,
                                          const QString &optionId)
            = 0;
        virtual void setUnfolded(bool unfolded) = 0;
    };

    explicit DlcSwitchViewModel(Delegate *delegate);

    void setup(ViewParams params);
    void initData();
    void setupConnections();
    void showMenu(const QPoint &anchor);
    // Shows every option with that id; none matching shows the first option.
    void selectOption(const QString &optionId);
    void selectOptionAt(int index);

    // The menu's point for `rows` rows: centred on the rows' height beside the anchor.
    static QPoint menuPoint(const QPoint &anchor, const QSize &sizeHint, int rows);

    int gameId() const { return m_gameId; }
    const std::vector<DlcOption> &options() const { return m_options; }
    KivMenu *menu() const { return m_menu.menu(); }

private:
    std::vector<switchbutton::SwitchMenu::Row> setupMenuItems();

    Delegate *m_delegate;
    int m_gameId = 0;
    std::vector<DlcOption> m_options;
    switchbutton::SwitchMenu m_menu;
};
