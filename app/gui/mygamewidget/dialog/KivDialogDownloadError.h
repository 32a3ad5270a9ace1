// Why a game's download, update or emulator install stopped: one translated sentence chosen by
// the error code, under "Download Failed" (or "Tips" for the emulator and network codes). "Try
// Again" accepts and "Feedback" or the close button rejects; a folder-permission error (208) has
// only "View tutorial", which accepts. The text grows the card and never scrolls.
#pragma once

#include "DialogViewModels.h"
#include "FloatMessageBases.h"

#include <memory>

class QLabel;
class QTextEdit;

class KivDialogDownloadError : public FloatMessageBase,
                               public KivDialogDownloadErrorViewModel::Delegate
{
    Q_OBJECT
public:
    KivDialogDownloadError(int errorCode, int gameId, QWidget *parent);
    // `updateFlag` non-zero: the failed operation was an update.
    KivDialogDownloadError(int errorCode, int gameId, int updateFlag, QWidget *parent);
    ~KivDialogDownloadError() override;

    // The code the text shows (2106 and 2128 become 6 and 28).
    int errorCode() const { return m_errorCode; }
    int gameId() const { return m_gameId; }
    int updateFlag() const { return m_updateFlag; }
    QTextEdit *textEdit() const { return m_text; }
    QLabel *titleLabel() const { return m_title; }

private:
    void showMessage();

    std::shared_ptr<KivDialogDownloadErrorViewModel> m_viewModel;
    int m_errorCode;
    int m_gameId;
    int m_updateFlag;
    QTextEdit *m_text;
    QLabel *m_title;
};
