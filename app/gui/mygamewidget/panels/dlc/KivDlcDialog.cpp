#include "KivDlcDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDlcPanelWidth = 480;

} // namespace

KivDlcDialog::KivDlcDialog(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
{
    setObjectName(QStringLiteral("KivDlcDialog"));
    setTitleText(QStringLiteral("DLC"));
    panel()->setFixedWidth(kDlcPanelWidth);
}

KivDlcDialog::~KivDlcDialog() = default;

bool KivDlcDialog::addDlcDigest(const DlcEntry &dlc)
{
    if (!m_listed.insert(dlc.app_content_id).second)
        return false;
    auto *card = new QLabel(QString::fromStdString(dlc.display_name), panel());
    card->setObjectName(QStringLiteral("dlcCard%1").arg(dlc.app_content_id));
    contentLayout()->addWidget(card);
    return true;
}
