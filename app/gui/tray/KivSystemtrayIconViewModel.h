// What the tray icon's click and menu entries do: bring the main window back, or exit through the
// library's exit request, asking first while game 37 downloads.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class KivSystemtrayIconViewModel : public QObject,
                                   public std::enable_shared_from_this<KivSystemtrayIconViewModel>
{
    Q_OBJECT

public:
    // The tray icon; the view model asks nothing of it.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivSystemtrayIconViewModel(Delegate *delegate);

    // MyGamesModel::sigRetoreFromMin, then the main window restored and activated.
    void showMainWindow();
    // A single click shows the main window; any other reason does nothing.
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    // The "exit" entry: MyGamesModel::sigExit, once the player confirmed while game 37 downloads.
    void checkExistOnDownloading();

private:
    Delegate *m_delegate;
};
