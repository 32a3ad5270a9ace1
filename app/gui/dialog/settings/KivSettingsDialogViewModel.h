// What the settings dialog does beyond its controls: the update banner that follows the silent
// self-upgrade and the retry of that upgrade after a space check, the friend privacy refresh,
// the hidden-games dialog and the language-switch tip (each made once, children of the dialog),
// the account deletion entry, the rendering marker and the restart it needs.
#pragma once

#include "DistributionData.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class HiddenGamesDialog;
class KivLanguageTip;
class QWidget;

class KivSettingsDialogViewModel : public QObject,
                                   public std::enable_shared_from_this<KivSettingsDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void showUpdateTip(bool show) = 0;
        virtual void refreshSocialSettings() = 0;
        virtual void refreshHiddenGames() = 0;
        virtual QWidget *dialogWidget() = 0;
        virtual void showDeleteAccountEntry(bool show) = 0;
    };

    explicit KivSettingsDialogViewModel(Delegate *delegate);
    ~KivSettingsDialogViewModel() override;

    // Fills the privacy controls, asks the server for fresh ones and follows the upgrade result,
    // the privacy updates and sign-in and sign-out.
    void init(const QMap<QString, QString> &params = {});

    bool isUpgradeFailed() const;
    // The banner's UPDATE: when the client or, failing that, the launcher has a newer version
    // with an address, checks the free space of the program's volume against the sizes of that
    // item and either asks for the silent upgrade (with the downloading tip) or shows the
    // no-space tip with the size needed. Nothing when neither is newer.
    void startUpgrade();
    void showHiddenGames(QWidget *parent);
    // Runs the language-switch tip over the dialog; its result (0 when rejected).
    int execLanguageTip(QWidget *parent);
    void deleteAccount();
    void refreshUserSettings();

    void createQtRenderFile();
    void removeQtRenderFile();
    bool qtRenderFileExists() const;
    // MiscModel::sigBeforeRestart, then sigRestart("", 773).
    void restart();

    // The item the upgrade manager downloads for `info`: the client's when it is newer with an
    // address, else the launcher's when it is; none otherwise.
    static std::optional<CommonDataType::UpgradeItemInfo>
    itemToUpgrade(const CheckUpgradeData &info);
    // The bytes an item needs: its package and its unpacked size.
    static qint64 neededBytes(const CommonDataType::UpgradeItemInfo &item);
    // "N GB" from 2048 MB on (whole GB), else "N MB" (whole MB).
    static QString neededText(qint64 bytes);

public slots:
    void updateUpgradeState(int code);
    void updateSocialSettings();

private:
    void centreOverDialog(QWidget *tip) const;

    QPointer<KivLanguageTip> m_languageTip;
    QPointer<HiddenGamesDialog> m_hiddenGames;
    Delegate *m_delegate;
};
