/*
 * Shows one of three contents in a single inner layout and swaps them on a change of state. The
 * view model drives it: setUp() subscribes to the model's failure signal and sets the first state,
 * and each later failure sets the failed one. setState() empties the layout before it builds the
 * new content, and the retry button leads back to the blank state through retry().
 */
#include "KivSpecialWidget.h"

#include "ControlStyle.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "MyNotifications.h"
#include "NotificationsModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel *newPicture(const char *path)
{
    auto *label = new QLabel();
    label->setFixedSize(64, 64);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QLatin1String(path)));
    return label;
}

QLabel *newDescription(const char *name, const char *textKey)
{
    auto *label = new QLabel(kivTr(textKey));
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    // The selector uses the label's own object name, so the style applies to this label alone.
    label->setStyleSheet(QStringLiteral("#%1{background: transparent; border: none; font-size: 14px;"
                                        " font-weight: 400; color: rgba(255,255,255, 50%);}")
                             .arg(QLatin1String(name)));
    return label;
}

} // namespace

KivSpecialWidgetViewModel::KivSpecialWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivSpecialWidgetViewModel::setUp()
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(notifications.get(), &NotificationsModel::sigFailedOnDigestMessage, this,
                &KivSpecialWidgetViewModel::onFailedOnDigestMessage);
    // Calls straight back into the widget, which therefore needs its inner layout by now.
    m_delegate->setState(KivSpecialWidget::Empty);
}

void KivSpecialWidgetViewModel::onFailedOnDigestMessage()
{
    m_delegate->setState(KivSpecialWidget::Failed);
}

KivSpecialWidget::KivSpecialWidget(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivSpecialWidgetViewModel>(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget();
    inner->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_innerLayout = new QVBoxLayout(inner);
    layout->addWidget(inner);
    // Comes last because it ends in setState(), which clears and fills m_innerLayout.
    m_viewModel->setUp();
}

KivSpecialWidget::~KivSpecialWidget() = default;

void KivSpecialWidget::setState(int state)
{
    // m_state starts at -1, so the first Empty is not taken for a repeat and does get built.
    if (state == m_state)
        return;
    m_state = state;
    Util::clearLayout(m_innerLayout);
    switch (state) {
    case Empty:
        showEmpty();
        break;
    case Failed:
        showFailed();
        break;
    case Blank:
        break;
    default:
        qDebug() << "KivSpecialWidget: no match.";
        break;
    }
}

void KivSpecialWidget::showEmpty()
{
    m_innerLayout->setContentsMargins(16, 154, 16, 234);
    m_innerLayout->setSpacing(8);
    m_innerLayout->addWidget(newPicture(":/svg/svg/general/empty.svg"), 0, Qt::AlignCenter);
    m_innerLayout->addWidget(
        newDescription("emptyDigestDesc", QT_TRANSLATE_NOOP("KIV", "empty-digest-info")), 0,
        Qt::AlignCenter);
}

void KivSpecialWidget::showFailed()
{
    m_innerLayout->setContentsMargins(160, 179, 160, 158);
    m_innerLayout->setSpacing(8);
    m_innerLayout->addWidget(newPicture(":/svg/svg/general/fail.svg"), 0, Qt::AlignCenter);
    m_innerLayout->addWidget(
        newDescription("failDigestDesc", QT_TRANSLATE_NOOP("KIV", "fail-digest-info")), 0,
        Qt::AlignCenter);
    m_innerLayout->addItem(Util::createFixedHSpacer(8, 25));
    KivBasePushButton *button = createStyledPushButton(1, 14, 1);
    button->setText(kivTr("retry-connect"));
    // Queued: the retry empties the layout, and with it deletes the button.
    connect(button, &QPushButton::clicked, this, &KivSpecialWidget::retry, Qt::QueuedConnection);
    m_innerLayout->addWidget(button, 0, Qt::AlignCenter);
}

void KivSpecialWidget::retry()
{
    // Clicks are queued, so a quick double click can bring two calls; the second finds Blank and
    // sends no second request.
    if (m_state == Blank)
        return;
    // With an empty callback the reply ends in the model's update signal instead of coming back
    // here.
    MyNotifications::requestDefaultNotificationList({});
    // Leaving Failed also lets another failure show the button again, as setState() ignores a
    // state that is already set.
    setState(Blank);
}
