#include "KivQrCodeDialog.h"

#include <spdlog/spdlog.h>

KivQrCodeDialog::KivQrCodeDialog(int gameId, const QString & /*savedAccountName*/,
                                 const QString & /*accountName*/, int /*channel*/, QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_gameId(gameId)
{}

KivQrCodeDialog::~KivQrCodeDialog()
{
    SPDLOG_DEBUG("~KivQrCodeDialog");
}
