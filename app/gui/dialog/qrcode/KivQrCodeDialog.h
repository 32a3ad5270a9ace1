// The window of the QR-code sign-in for one game, with its code (0), success (1) and failed (2)
// pages. The code and its polling come with the sign-in's view model; for now the window reports
// its code as put on screen (onReAttached, then initFinish) once the event loop runs after
// construction, and its owner feeds it the query answers.
#pragma once

#include "KivDialog.h"

class QStackedWidget;

class KivQrCodeDialog : public KivDialog
{
    Q_OBJECT

public:
    static constexpr int kSuccessCloseMs = 1000;

    // The account names and the channel are shown by the code page, which comes later.
    KivQrCodeDialog(int gameId, const QString &savedAccountName, const QString &accountName,
                    int channel, QWidget *parent);
    ~KivQrCodeDialog() override;

    int gameId() const { return m_gameId; }
    int currentPage() const;

    // Centres the dialog on the screen that holds the mouse cursor and runs it modally; 0 at once
    // when it is already visible.
    int centerOnCursorScreen();
    // The success page, then the close `closeAfterMs` later; once.
    void showSuccessPage(int closeAfterMs = kSuccessCloseMs);
    void showFailedPage();

signals:
    // A code was put on screen.
    void onReAttached();
    // The set-up of a code ended.
    void initFinish();

private:
    void attach();
    void showPage(int index);

    const int m_gameId;
    QStackedWidget *m_pages;
    bool m_successShown = false;
};
