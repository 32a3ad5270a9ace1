#include "RepairDialogs.h"

#include "ControlStyle.h"
#include "DiskUtil.h"
#include "GameStateModel.h"
#include "KivLabels.h"
#include "ModelProvider.h"
#include "SizeText.h"

#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr char kClientCheck[] = QT_TRANSLATE_NOOP("KIV", "client-check");
constexpr char kWarningFillIcon[] = ":/svg/svg/ic/ic_erro_warning_fill.svg";
constexpr int kBodyWidth = 440;

// The verify-failure body: what was found, then the warning not to interrupt the repair.
void addVerifyFailureBody(QVBoxLayout *body, QWidget *parent)
{
    auto *found = new KivDarkOneLabel(parent);
    found->setWordWrap(true);
    found->setFixedWidth(kBodyWidth);
    found->setText(kivTr("game-verify-done-with-error"));
    body->addWidget(found);
    body->addSpacerItem(new QSpacerItem(25, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *warning = new QLabel(parent);
    warning->setObjectName(QStringLiteral("gameVerifyWarning"));
    warning->setStyleSheet(QStringLiteral("#gameVerifyWarning{font-size:12px; color:#FF9626}"));
    warning->setWordWrap(true);
    warning->setFixedWidth(kBodyWidth);
    warning->setText(kivTr("game-repair-operation-warning"));
    body->addWidget(warning);
}

} // namespace

RequestVerifyDialog::RequestVerifyDialog(QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr(kClientCheck));
    setText(kivTr("are-you-sure-to-do-completeness-check"));
    addConfirmButton(2, kivTr("confirm"));
    addCancelButton(0, kivTr("cancel"));
}

RequestVerifyDialog::~RequestVerifyDialog()
{
    qDebug("~RequestVerifyDialog");
}

VerfiyOKDialog::VerfiyOKDialog(QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr(kClientCheck));
    setText(kivTr("game-verify-done-with-no-error"));
    addConfirmButton(2, kivTr("confirm"));
}

VerfiyOKDialog::~VerfiyOKDialog()
{
    qDebug("~VerfiyOKDialog");
}

VerifyNotOKDialog::VerifyNotOKDialog(QWidget *parent)
    : MessageDialogBase(parent, true, true)
{
    setIconTitle(QString::fromLatin1(kWarningFillIcon), kivTr(kClientCheck));
    addVerifyFailureBody(bodyLayout(), panel());
    addConfirmButton(2, kivTr("confirm"));
    addCancelButton(0, kivTr("cancel"));
}

VerifyNotOKDialog::~VerifyNotOKDialog()
{
    qDebug("~VerifyNotOKDialog");
}

VerifyNotOKAndSkipDialog::VerifyNotOKAndSkipDialog(QWidget *parent)
    : MessageDialogBase(parent, true, true)
{
    setIconTitle(QString::fromLatin1(kWarningFillIcon), kivTr(kClientCheck));
    addVerifyFailureBody(bodyLayout(), panel());
    addConfirmButton(2, kivTr("confirm"));
    addCancelButton(0, kivTr("ignore"));
}

VerifyNotOKAndSkipDialog::~VerifyNotOKAndSkipDialog()
{
    qDebug("~VerifyNotOKAndSkipDialog");
}

RepairOKDialog::RepairOKDialog(QWidget *parent)
    : TextDialogBase(parent)
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_check_circle.svg"), kivTr("dialog_title_tips"));
    setText(kivTr("game-repair-done-with-no-error"));
    addConfirmButton(2, kivTr("confirm"));
}

RepairOKDialog::~RepairOKDialog()
{
    qDebug("~RepairOKDialog");
}

RepairNotOKDialog::RepairNotOKDialog(int gameId, qint64 neededBytes, QWidget *parent)
    : TextDialogBase(parent)
    , m_gameId(gameId)
    , m_neededBytes(neededBytes)
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning.svg"), kivTr("dialog_title_tips"));
    addConfirmButton(2, kivTr("confirm"));
}

RepairNotOKDialog::~RepairNotOKDialog()
{
    qDebug("~RepairNotOKDialog");
}

void RepairNotOKDialog::setRepairInfo(int gameId, qint64 neededBytes)
{
    m_gameId = gameId;
    m_neededBytes = neededBytes;
}

void RepairNotOKDialog::open()
{
    QString body = kivTr("game-repair-done-with-error");
    const auto games = ModelProvider::getModel<GameStateModel>();
    const QString folder = games ? games->getGameInstallDir(m_gameId) : QString();
    if (!folder.isEmpty()) {
        const qint64 free = Util::getDiskStatus(folder);
        if (free < kMinimumFreeBytes || m_neededBytes >= free)
            body = kivTr("space_limit_repair_fail_detail")
                       .arg(Util::formatBytes(qMax(m_neededBytes, kMinimumFreeBytes), true));
    }
    setText(body);
    DialogBase::open();
}
