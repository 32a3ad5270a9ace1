// The dialog that moves an installed game's folder to another folder: page one takes the target
// and shows the space line, page two the progress and the outcome. The start checks of a game's
// state button open it modally when the game should run from a solid-state drive.
//
// A move that has completed stands (the records follow the files); a stop cancels only a copy
// that is not complete, and while it stops the dialog cannot be closed, so that its opener never
// goes on while files are still being copied, rolled back or removed.
#pragma once

#include "DialogBase.h"
#include "KivDataMoveDialogViewModel.h"

#include <memory>

class KivLottieLabel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class KivDataMoveDialog : public DialogBase, public KivDataMoveDialogViewModel::Delegate
{
    Q_OBJECT

public:
    // The delay before the outcome shows and before a stopped dialog closes.
    static constexpr int kOutcomeDelayMs = 500;

    KivDataMoveDialog(int gameId, int gameContentId, QWidget *parent);
    ~KivDataMoveDialog() override;

    void updateSpaceInfo(qint64 needBytes, qint64 freeBytes) override;

    // The player's text checked rule by rule; on a failure the error line says why and the move
    // button is disabled. Once the text names a valid folder the field shows the normalised
    // target; true when every rule passed.
    bool validatePath(const QString &text);
    // The absolute folder of `text`, with the game's folder name appended unless it already ends
    // with it (in any letter case).
    QString normalizeTarget(const QString &text) const;

public slots:
    // Closes while choosing or after the outcome; asks a running move to stop; ignored while
    // stopping.
    void reject() override;
    void onMoveDir();
    void onUpdateMoveProgress(float precent);
    void onMoveFinish(bool result, QtFileError fileError);
    void onMoveStoped();

private:
    void buildChoosePage(QWidget *page);
    void buildProgressPage(QWidget *page);
    void showCurrentFolder(const QString &folder);

    void onPathEdited(const QString &text);
    void browse();
    void resetMoveUi();
    void showMoveFailure(const QtFileError &fileError);
    void showPathError(const char *key);
    void showChoosePage();
    void setStatus(const QString &text);

    int m_gameId;
    QString m_displayName;
    std::shared_ptr<KivDataMoveDialogViewModel> m_viewModel;
    bool m_moving = false;
    bool m_stopping = false;

    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_oldDirEdit = nullptr;
    QLineEdit *m_newDirEdit = nullptr;
    QLabel *m_spaceIcon = nullptr;
    QLabel *m_spaceLabel = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_moveButton = nullptr;
    KivLottieLabel *m_spinner = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_modifyPathButton = nullptr;
    QPushButton *m_progressCancelButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
};
