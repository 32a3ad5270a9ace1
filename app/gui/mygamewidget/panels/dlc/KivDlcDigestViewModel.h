// One DLC card's logic: follows the DLC's download through DlcModel and the stored DLC keys, and
// turns the card's buttons into DlcModel calls, the path dialog and the uninstall dialogs.
#pragma once

#include "SwitchButton.h"

#include "ViewParams.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

class QWidget;

// The card's state value.
enum class DlcCardState { NotInstalled = 0, Downloading = 1, Paused = 3, Installed = 10 };

class KivDlcDigestViewModel : public QObject,
                              public std::enable_shared_from_this<KivDlcDigestViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateProgress(const QString &percent, const QString &current,
                                    const QString &total)
            = 0;
        virtual void setState(int state) = 0;
        virtual QWidget *parentWidget() const = 0;
    };

    explicit KivDlcDigestViewModel(Delegate *delegate);
    ~KivDlcDigestViewModel() override;

    void init(ViewParams params);
    void setInstalled(bool installed) { m_installed = installed; }
    void onStateButtonClicked(int state, int dlcId);
    void showMoreMenu(const QPoint &point);
    void showDlcFolder();
    void uninstallDlc();

    KivMenu *menu() const { return m_menu; }

public slots:
    void onReport(int gameId, int dlcId, const QString &percent, const QString &current,
                  const QString &total);
    void onUninstallDlc(int gameId, int dlcId);
    void onDownload(int dlcId);
    void onUpdateStatus(int gameId, int dlcId, int status);

private:
    bool isMine(int gameId, int dlcId) const { return gameId == m_gameId && dlcId == m_dlcId; }
    // The point of the card's dialogs: the parent's top-left corner, 42 px higher.
    QPoint dialogPoint() const;

    Delegate *m_delegate;
    int m_gameId = 0;
    int m_dlcId = 0;
    int m_highest = 0;
    bool m_installed = false;
    QPointer<KivMenu> m_menu;
};
