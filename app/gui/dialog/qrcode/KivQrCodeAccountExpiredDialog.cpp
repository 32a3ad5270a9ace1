#include "KivQrCodeAccountExpiredDialog.h"

#include "ControlStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <spdlog/spdlog.h>

KivQrCodeAccountExpiredDialog::KivQrCodeAccountExpiredDialog(QWidget *parent)
    : FloatTextBase(parent)
{
    QHBoxLayout *header = titleLayout();
    header->setSpacing(8);
    header->setContentsMargins(20, 12, 16, 12);
    auto *title = new QLabel(kivTr("exit-confirm-title"), card());
    title->setObjectName(QStringLiteral("dialogTitleLabel"));
    title->setStyleSheet(titleStyleTemplate().arg(16));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(title);
    auto *close = new QPushButton(card());
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    close->setDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &KivFloatWidget::reject);
    header->addWidget(close, 0, Qt::AlignRight);

    addConfirmButton(1, kivTr("dialog_confirm"));
    setText(kivTr("login-verification-failed, please-try-again-later"));
    connect(this, &KivFloatWidget::accepted, this, [this] {
        emit sigGotoScan();
        emit sigGotoClose();
    });
}

KivQrCodeAccountExpiredDialog::~KivQrCodeAccountExpiredDialog()
{
    SPDLOG_DEBUG("~KivQrCodeAccountExpiredDialog");
}
