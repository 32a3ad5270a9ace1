// The page shown when the start-up check timed out. This holds what the application object uses
// of it; the dialog framework brings its content (no connection text, FAQ link, feedback).
#pragma once

#include <QDialog>

class KivUpgradeError : public QDialog
{
    Q_OBJECT

public:
    explicit KivUpgradeError(QWidget *parent = nullptr);

    // The player's retry: the page hides and the start-up check runs again.
    void retry();
    // Closing the page retries as well: a hidden page would leave the client without a window.
    void reject() override;

signals:
    void sigCloseUpgradeDialog();
};
