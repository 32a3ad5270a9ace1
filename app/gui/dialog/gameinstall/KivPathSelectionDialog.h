// The modal dialog in which the player chooses the folder a game (or one of its downloadable
// contents) is installed into: the library's default folder, typed or browsed, the space the game
// needs against the drive's free space, and on "Install" a fixed sequence of checks. A folder the
// client cannot write is created by the start-up launcher, waited for off the GUI thread.
// exec() gives 1 when the folder passed; path() is then that folder, which always ends with the
// game's folder name.
#pragma once

#include "DialogBase.h"
#include "KivPathSelectionDialogViewModel.h"

#include <QPointer>

#include <memory>

class KivBasePushButton;
class KivSvgWidget;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class RootPathLauncher;

class KivPathSelectionDialog : public DialogBase, public KivPathSelectionDialogViewModel::Delegate
{
    Q_OBJECT

public:
    // `contentId`: the DLC's content id, or -1 for the game itself.
    KivPathSelectionDialog(int gameId, int contentId, QWidget *parent);
    ~KivPathSelectionDialog() override;

    QString path() const;

    // KivPathSelectionDialogViewModel::Delegate
    void updateInstallDir(QString dir) override;
    void updateSpaceInfo(qint64 needed, qint64 available) override;
    void showPathTips(QString tips) override;

    QLineEdit *lineEdit() const { return m_lineEdit; }
    KivBasePushButton *browseButton() const { return m_browseButton; }
    KivBasePushButton *installButton() const { return m_installButton; }
    QLabel *spaceLabel() const { return m_spaceLabel; }
    KivSvgWidget *spaceIcon() const { return m_spaceIcon; }
    QWidget *tipsRow() const { return m_tipsRow; }
    QLabel *tipsLabel() const { return m_tipsLabel; }
    const std::shared_ptr<KivPathSelectionDialogViewModel> &viewModel() const { return m_viewModel; }

public slots:
    void onInstall();
    void done(int result) override;

private:
    void buildWidgets();
    // The picker starts at the field's nearest existing folder; `pickerParent` may be null.
    void browseInstallDir(QWidget *pickerParent);
    void resetToDefaultPath();
    void showDirError();
    void showCreateFolderError();
    void warnSameName(const QString &dir);
    void onSameNameConfirmed(const QString &dir);
    void createThroughLauncher(const QString &dir);

    std::shared_ptr<KivPathSelectionDialogViewModel> m_viewModel;
    int m_gameId;
    bool m_emulatorGame;
    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    KivBasePushButton *m_browseButton = nullptr;
    KivBasePushButton *m_installButton = nullptr;
    KivSvgWidget *m_spaceIcon = nullptr;
    QLabel *m_spaceLabel = nullptr;
    QWidget *m_tipsRow = nullptr;
    QLabel *m_tipsLabel = nullptr;
    // The field's text as the last updateInstallDir left it.
    QString m_handledText;
    QPointer<RootPathLauncher> m_launcher;
};

// Whether the emulator's set-up is still to be done for an emulator game: the emulator is not
// recorded as installed, or its uninstaller is missing. False for other games.
bool isNuboSetupPending(int gameId);
