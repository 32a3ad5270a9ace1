#include "KivQrCodeInstructionsWidget.h"

#include <spdlog/spdlog.h>

KivQrCodeInstructionsWidget::KivQrCodeInstructionsWidget(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
{}

KivQrCodeInstructionsWidget::~KivQrCodeInstructionsWidget()
{
    SPDLOG_DEBUG("~KivQrCodeInstructionsWidget");
}

void KivQrCodeInstructionsWidget::showWindow()
{
    showDialog();
}
