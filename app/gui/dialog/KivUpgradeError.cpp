#include "KivUpgradeError.h"

#include <QPushButton>
#include <QVBoxLayout>

KivUpgradeError::KivUpgradeError(QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *retryButton = new QPushButton(tr("Retry"), this);
    layout->addWidget(retryButton);
    connect(retryButton, &QPushButton::clicked, this, &KivUpgradeError::retry);
}

void KivUpgradeError::retry()
{
    hide();
    emit sigCloseUpgradeDialog();
}

void KivUpgradeError::reject()
{
    retry();
}
