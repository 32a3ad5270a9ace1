// The games the player has hidden, each with "Remove from Hidden": a QML list inside the dialog,
// shown once its content is ready. A removal asks the library to un-hide the game; the row goes
// when the server confirms, and the dialog closes when no row is left. Its close button and Escape
// close it at any time.
#pragma once

#include "HiddenGamesDialogViewModel.h"
#include "KivDialog.h"

#include <QQuickWidget>
#include <QUrl>

#include <memory>

class QuickUtil;

class HiddenGamesDialog : public KivDialog, public HiddenGamesDialogViewModel::Delegate
{
    Q_OBJECT

public:
    explicit HiddenGamesDialog(QWidget *parent);
    ~HiddenGamesDialog() override;

    QQuickWidget *quickWidget() const { return m_quickWidget; }

    // HiddenGamesDialogViewModel::Delegate
    void prependHiddenGame(QVariant item) override;
    void reloadHiddenGames() override;
    void clearHiddenGames() override;

signals:
    void sigLoadSource(QUrl url);

public slots:
    void onHide();
    void onRestoreGame(QString gameId);
    void onRestoreGameFromElsewhere(int gameId);
    void onRestoreGameAck(int gameId);
    void onStatusChanged(QQuickWidget::Status status);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void callRoot(const char *function, const QVariant &argument);

    std::shared_ptr<HiddenGamesDialogViewModel> m_viewModel;
    QQuickWidget *m_quickWidget;
    QuickUtil *m_quickUtil;
};
