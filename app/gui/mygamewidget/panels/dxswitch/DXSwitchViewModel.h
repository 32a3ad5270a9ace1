// The DirectX switch's logic: the game's stored graphics interface (1 DirectX 11, anything else
// DirectX 12) and the menu that changes it.
#pragma once

#include "SwitchButton.h"

#include "ViewParams.h"

#include <QObject>
#include <QPoint>

#include <memory>

class DXSwitchViewModel : public QObject, public std::enable_shared_from_this<DXSwitchViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setSignalsBlocked(bool blocked) = 0;
        virtual void setDxText(const QString &text) = 0;
    };

    explicit DXSwitchViewModel(Delegate *delegate);

    void init(ViewParams params);
    void updateDxText();
    void showMenu(const QPoint &anchor);

    KivMenu *menu() const { return m_menu.menu(); }

private:
    QWidget *setupDX12MenuItem();
    QWidget *setupDX11MenuItem();
    void choose(int dxType, const char *logLine);

    Delegate *m_delegate;
    int m_gameId = 0;
    switchbutton::SwitchMenu m_menu;
};
