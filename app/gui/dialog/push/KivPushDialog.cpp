#include "KivPushDialog.h"

#include "BehaviorModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kLocalTip = 101;
constexpr int kScheduleStepMs = 300;

} // namespace

KivPushDigest::KivPushDigest(const CommonDataType::Notification &notification, QWidget *parent)
    : QWidget(parent)
    , m_notification(notification)
{
    setObjectName(QStringLiteral("pushDigest"));
    setFixedSize(KivPushDialog::kWidth, KivPushDialog::kCardStep);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QString::fromStdString(notification.msg_data.msg_title), this);
    title->setObjectName(QStringLiteral("pushTitle"));
    layout->addWidget(title);
    auto *abstract = new QLabel(QString::fromStdString(notification.msg_data.msg_abstract), this);
    abstract->setObjectName(QStringLiteral("pushAbstract"));
    abstract->setWordWrap(true);
    layout->addWidget(abstract);
    if (!notification.msg_data.msg_side_img.empty()) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("pushPicture"));
        picture->setToolTip(QString::fromStdString(notification.msg_data.msg_side_img));
        layout->addWidget(picture);
    }
}

void KivPushDigest::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit notificationClicked(m_notification.id, m_notification.relate_type,
                             m_notification.extra_data.view_game_app_id,
                             m_notification.origin_msg_id);
}

KivPushDialog::KivPushDialog(QWidget *parent)
    : QDialog(parent)
    , m_viewModel(std::make_shared<KivPushDialogViewModel>(this))
    , m_cards(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pushDialogWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint
                   | Qt::WindowStaysOnBottomHint);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    m_cards->setAlignment(Qt::AlignTop);
    setFixedSize(kWidth, 0);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() + 1 - kWidth, area.bottom() + 1);
    }
}

KivPushDialog::~KivPushDialog() = default;

QList<KivPushDigest *> KivPushDialog::cards() const
{
    QList<KivPushDigest *> list;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto *card = qobject_cast<KivPushDigest *>(m_cards->itemAt(i)->widget()))
            list.append(card);
    }
    return list;
}

void KivPushDialog::scheduleMessageDigest(int index, CommonDataType::Notification notification)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->showPush())
        return;
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->deskMsgView(notification.origin_msg_id);
    QTimer::singleShot(index * kScheduleStepMs, this, [this, notification] {
        auto *card = new KivPushDigest(notification, nullptr);
        connect(card, &KivPushDigest::notificationClicked, this,
                &KivPushDialog::onMessageDigestClick);
        connect(card, &KivPushDigest::notificationClicked, this,
                [this, card] { removeCard(card); });
        addCard(card);
        if (!isVisible())
            show();
    });
}

void KivPushDialog::onMessageDigestClick(int msgId, int relateType, int, int dataId)
{
    if (relateType == kLocalTip) {
        if (MainWindow *main = getMainWindow())
            main->restoreAndActivate();
    } else {
        SPDLOG_WARN("push card {} of relate type {} is not handled here", msgId, relateType);
    }
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->deskMsgClick(dataId);
}

void KivPushDialog::addCard(KivPushDigest *card)
{
    setFixedSize(kWidth, height() + kCardStep);
    m_cards->addWidget(card);
    move(x(), y() - kCardStep);
    while (m_cards->count() > kMaxCards) {
        auto *oldest = qobject_cast<KivPushDigest *>(m_cards->itemAt(0)->widget());
        disconnect(oldest, nullptr, this, nullptr);
        removeCard(oldest);
    }
    raise();
}

void KivPushDialog::removeCard(KivPushDigest *card)
{
    const int index = m_cards->indexOf(card);
    if (index < 0)
        return;
    delete m_cards->takeAt(index);
    card->hide();
    card->deleteLater();
    move(x(), y() + kCardStep);
    setFixedSize(kWidth, height() > kCardStep ? height() - kCardStep : 1);
}
