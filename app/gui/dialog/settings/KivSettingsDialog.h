// The client's settings window: a left menu of two entries over two pages. General: the update
// banner, start with the system, desktop notifications, close behaviour, the language (a switch
// restarts the client), the download speed limit, the rendering switch, hidden games, client
// logs, links and the version. Friend: the friend privacy settings (its menu entry stays hidden;
// the page is kept in step all the same).
// Every preference is written to the settings store at once. The title bar makes it once,
// without a parent, and calls showDialog on each opening.
#pragma once

#include "KivDialog.h"
#include "KivSettingsDialogViewModel.h"

#include <memory>

class KivRadioGroupWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedLayout;
class QVBoxLayout;

class KivSettingsDialog : public KivDialog, public KivSettingsDialogViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivSettingsDialog(QWidget *parent = nullptr);
    ~KivSettingsDialog() override;

    // Outside an upload, an opening starts the log area idle; then shows (or raises) the dialog
    // and refreshes what resetView refreshes.
    void showDialog() override;

    void showUpdateTip(bool show) override;
    void refreshSocialSettings() override;
    void refreshHiddenGames() override;
    QWidget *dialogWidget() override { return this; }
    void showDeleteAccountEntry(bool show) override;

public slots:
    // Writes the selector's three codes, runs the language tip, and on its rejection writes the
    // old ones back and reselects the old language without signals.
    void currentLanguageChanged();
    void onShowHiddenGames();

protected:
    // For the language selector: a release over its line edit opens the pop-up; the wheel
    // over a combo box does nothing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initLeftMenu(QHBoxLayout *mainRow);
    void initStackedPages(QHBoxLayout *mainRow);
    void initAppPage();
    void initFriendPage();
    void initConnections();
    void resetView();

    void addAppWidget(QVBoxLayout *page);
    // The language selector: Simplified Chinese and the fourteen languages of the table, each
    // item carrying its three codes (LangKey, LangVskKey, LangVarskKey); the running language
    // is selected.
    void addLanguageWidget(QVBoxLayout *page);
    void watchLanguageSelector(QComboBox *selector);
    void addDownloadSpeedCtrl(QVBoxLayout *page);
    void addOthers(QVBoxLayout *page);
    void addFriendWidget(QVBoxLayout *page);
    void addUpdateWidget(QVBoxLayout *page);
    void addHiddenGamesWidget(QVBoxLayout *page);
    void addLogWidget(QVBoxLayout *page);
    void addLinkWidget(QVBoxLayout *page);
    void addVersionLabel(QVBoxLayout *page);
    void onSpeedLimitChanged(int state);
    void onSpeedEditingFinished();
    void onSpeedReturnPressed();
    void onUploadLogAck(bool ok);

    std::shared_ptr<KivSettingsDialogViewModel> m_viewModel;
    QComboBox *m_languageSelector = nullptr;
    QWidget *m_updateWrapper = nullptr;
    QVBoxLayout *m_appPageLayout = nullptr;
    QVBoxLayout *m_friendPageLayout = nullptr;
    QStackedLayout *m_pages = nullptr;
    QListWidget *m_menu = nullptr;
    QListWidgetItem *m_friendItem = nullptr;
    QWidget *m_firstContainerWidget = nullptr;
    QWidget *m_secondContainerWidget = nullptr;
    QCheckBox *m_speedLimitCheckBox = nullptr;
    QLabel *m_speedTip = nullptr;
    QLineEdit *m_speedEdit = nullptr;
    QLabel *m_speedUnit = nullptr;
    QCheckBox *m_qtRenderCheckBox = nullptr;
    QCheckBox *m_allowFindCheckBox = nullptr;
    QCheckBox *m_hideStatusCheckBox = nullptr;
    KivRadioGroupWidget *m_hideStatusGroup = nullptr;
    QCheckBox *m_seeProfileCheckBox = nullptr;
    KivRadioGroupWidget *m_seeProfileGroup = nullptr;
    QWidget *m_hiddenGamesWidget = nullptr;
    QWidget *m_deleteAccountContainer = nullptr;
    QLabel *m_logNotice = nullptr;
    QStackedLayout *m_logStack = nullptr;
};
