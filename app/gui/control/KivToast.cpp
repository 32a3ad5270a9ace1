#include "KivToast.h"

#include "KivLottieLabel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMinWidth = 120;
constexpr int kBelowTop = 100;

} // namespace

ToastDialog::ToastDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(kMinWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 14);

    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("toastEffectBackground"));
    background->setStyleSheet(
        QStringLiteral("#toastEffectBackground{background: #1F1F21;border-radius: 4px;}"));
    auto *shadow = new QGraphicsDropShadowEffect(background);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 77));
    background->setGraphicsEffect(shadow);
    auto *backgroundLayout = new QHBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);

    auto *bubble = new QWidget(background);
    bubble->setObjectName(QStringLiteral("toastDialogWidget"));
    bubble->setStyleSheet(QStringLiteral(
        "#toastDialogWidget{background: rgb(48, 49, 50);border: 1px solid rgba(255, 255, 255, "
        "12%);border-radius: 4px;}"));
    auto *bubbleLayout = new QHBoxLayout(bubble);
    bubbleLayout->setContentsMargins(16, 9, 16, 9);
    bubbleLayout->setSpacing(8);
    bubbleLayout->setAlignment(Qt::AlignCenter);
    backgroundLayout->addWidget(bubble);

    m_icon = new KivLottieLabel(QSize(20, 20), bubble);
    m_icon->setScaledContents(true);
    m_icon->setFixedSize(20, 20);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setObjectName(QStringLiteral("toastIconWidget"));
    m_icon->setStyleSheet(QStringLiteral("#toastIconWidget{background: transparent;border: none}"));
    bubbleLayout->addWidget(m_icon);

    m_text = new QLabel(bubble);
    QFont font;
    font.setPixelSize(14);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignVCenter);
    m_text->setObjectName(QStringLiteral("toastTxtWidget"));
    m_text->setStyleSheet(QStringLiteral(
        "#toastTxtWidget{background: transparent;border: none;color: white;}"));
    bubbleLayout->addWidget(m_text);
}

void ToastDialog::arrange(int kind)
{
    switch (kind) {
    case 1:
        m_icon->setImageFile(QStringLiteral(":/svg/svg/general/toast_success.svg"));
        m_icon->show();
        break;
    case 2:
        m_icon->setImageFile(QStringLiteral(":/svg/svg/general/toast_warning.svg"));
        m_icon->show();
        break;
    case 3:
        m_icon->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
        m_icon->show();
        break;
    default:
        m_icon->hide();
        m_text->setAlignment(Qt::AlignCenter);
        break;
    }
    follow();
    setFixedWidth(qMax(kMinWidth, m_text->width() + (m_icon->isHidden() ? 60 : 80)));
    showNormal();

    // Without a main window the toast sits on the primary screen.
    if (const MainWindow *main = getMainWindow())
        placeOver(main->contentGeometry());
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        placeOver(screen->availableGeometry());
}

void ToastDialog::stopFollowing()
{
    disconnect(m_following);
}

void ToastDialog::follow()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games || m_following)
        return;
    m_following = connect(games.get(), &MyGamesModel::sigSyncPos, this, [this](QRect area) {
        placeOver(area);
        raise();
    });
}

void ToastDialog::placeOver(const QRect &area)
{
    move(area.left() + (area.width() - width()) / 2, area.top() + kBelowTop);
}

KivToast *KivToast::instance()
{
    // Owned by the application, so it ends with it.
    static QPointer<KivToast> toast;
    if (!toast)
        toast = new KivToast;
    return toast;
}

KivToast::KivToast()
    : QObject(qApp)
{
    // A dialog without a main window has no owner but this; widgets must go before the
    // application object does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_dialog && !m_dialog->parent())
            delete m_dialog.data();
    });
}

ToastDialog *KivToast::dialog()
{
    if (!m_dialog)
        m_dialog = new ToastDialog(getMainWindow());
    return m_dialog;
}

void KivToast::showToast(int kind, const QString &text)
{
    ToastDialog *toast = dialog();
    if (!text.isEmpty()) {
        QLabel *label = toast->textLabel();
        label->ensurePolished();
        label->setFixedWidth(
            qMin(label->fontMetrics().horizontalAdvance(text), ToastDialog::kTextMaxWidth));
        label->setText(text);
    }
    QTimer::singleShot(kArrangeDelayMs, Qt::PreciseTimer, this, [this, kind] {
        dialog()->arrange(kind);
        // The new timer starts before the old one ends, so every restart has a new id.
        const int running = m_hideTimer;
        m_hideTimer = startTimer(kShowMs, Qt::CoarseTimer);
        if (running)
            killTimer(running);
    });
}

void KivToast::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_hideTimer)
        return;
    killTimer(m_hideTimer);
    m_hideTimer = 0;
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->stopFollowing();
    }
}
