// The T8 page's state button with its click and menu handling: a click is guarded against a
// second edition of the title that runs or downloads, then handed to the view model; showing the
// page starts the edition's pipeline once and runs the deferred checks.
#pragma once

#include "GameWidgetBase.h"
#include "T8GameStateWidgetViewModel.h"

#include <QDateTime>
#include <QMutex>
#include <QPointer>

#include <memory>

class CommonConfirmDialog;
class KivQrCodeInstructionsWidget;
class QVBoxLayout;
class T8GameStateButton;

// Set the first time any T8 state widget starts its edition's pipeline; never cleared. GUI thread.
extern bool tfPageInitialised;

class T8GameStateWidget : public GameWidgetBase, public T8GameStateWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    explicit T8GameStateWidget(int edition, QWidget *parent = nullptr);
    ~T8GameStateWidget() override;

    void whenShow() override;
    void whenHide() override;

    // Delegate.
    void updateState(int state) override;
    void animateClick() override;
    void setBadge(int count) override;
    void initAndCheckUpgrade() override;

    T8GameStateButton *button() const { return m_button; }
    T8GameStateWidgetViewModel *viewModel() const { return m_viewModel.get(); }
    int state() const { return m_state; }
    bool isInitialised() const { return m_initialised; }

signals:
    // A click on the button has been passed to the view model.
    void clicked();

public slots:
    void onShowQrCodeQuestionWindow(int gameId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupDownloadButton();
    void onButtonClicked();
    void onMenuClicked();
    bool isOtherEditionBusy() const;
    void setQrTipsVisible(bool visible);
    void afterShowCheck();
    void initOnce();
    // A kept tip with one button, made on first use.
    void openTip(QPointer<CommonConfirmDialog> &tip, const char *textKey);
    int gameId() const;

    std::shared_ptr<T8GameStateWidgetViewModel> m_viewModel;
    T8GameStateButton *m_button = nullptr;
    int m_state = 0;
    QVBoxLayout *m_layout = nullptr;
    bool m_initialised = false;
    QPointer<KivQrCodeInstructionsWidget> m_qrInstructions;
    const int m_edition;
    QPointer<CommonConfirmDialog> m_busyTip;
    QPointer<CommonConfirmDialog> m_runningTip;
    // Seconds since the epoch of the last accepted start click; 0 for none.
    qint64 m_lastStartClick = 0;
    QMutex m_initLock;
};
