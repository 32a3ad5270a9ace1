/*
 * Shows a web page in an embedded browser view and swaps it for a native failure page when loading
 * fails. Both sit in one layout, and the view's loadError and the failure page's retry signal
 * switch between them by hiding one and showing the other. The address is read from the
 * environment again on each retry.
 */
#include "KivMessageInteractiveWidget.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "QCefContext.h"
#include "QCefSetting.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QDebug>
#include <QLabel>
#include <QSvgRenderer>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString interactiveUrl()
{
    return QString::fromStdString(AppEnvironment::instance().messageInteractiveUrl());
}

// Renders the SVG at device resolution: a 64x64 size at ratio 1.5 gives a 96x96 pixmap, which the
// ratio set at the end makes 64x64 again in layout units.
QPixmap scaledPicture(const QString &path, const QSize &size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    // A new QPixmap has undefined content, so it is cleared before the picture's transparent parts
    // are drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(path).render(&painter);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

KivMessageInteractiveWidget::KivMessageInteractiveWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(638, 496);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QCefSetting setting;
    setting.setWindowlessFrameRate(60);
    setting.setBackgroundColor(QColor(0x05, 0x09, 0x1F));
    m_webView = new CefViewWidget(interactiveUrl(), &setting, this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_webView);
    m_webView->show();
    // The view can be destroyed before this widget. m_webView is a QPointer, which then turns
    // null, and the slots below test it for that reason.
    QCefContext::deleteWithContext(m_webView);
    m_failed = new KivFailedWidget(this);
    m_failed->hide();
    layout->addWidget(m_failed);

    connect(m_webView, &QCefView::loadError, this, &KivMessageInteractiveWidget::loadError);
    connect(m_failed, &KivFailedWidget::retryBtnClicked, this,
            &KivMessageInteractiveWidget::onRetryBtnClicked);
}

KivMessageInteractiveWidget::~KivMessageInteractiveWidget()
{
    qDebug() << "~KivMessageInteractiveWidget";
}

void KivMessageInteractiveWidget::loadError()
{
    // The failure page takes the whole page, not what the view leaves of it.
    if (m_webView)
        m_webView->hide();
    m_failed->show();
}

void KivMessageInteractiveWidget::onRetryBtnClicked()
{
    // The failure page goes first, so the two never share the layout's height when the view
    // returns.
    m_failed->hide();
    if (!m_webView)
        return;
    m_webView->show();
    m_webView->navigateToUrl(interactiveUrl());
}

KivFailedWidget::KivFailedWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(this);
    inner->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    outer->addWidget(inner);
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(60, 179, 60, 158);
    layout->setSpacing(8);

    auto *picture = new QLabel(inner);
    picture->setFixedSize(64, 64);
    picture->setPixmap(scaledPicture(QStringLiteral(":/svg/svg/general/fail.svg"), QSize(64, 64),
                                     devicePixelRatioF()));
    layout->addWidget(picture, 0, Qt::AlignCenter);
    auto *text = new QLabel(kivTr("fail-digest-info"), inner);
    // The name has to match the "#failDigestDesc" selector below, or the sheet does not apply.
    text->setObjectName(QStringLiteral("failDigestDesc"));
    text->setStyleSheet(QStringLiteral("#failDigestDesc{background:transparent;border:none;"
                                       "font-size:14px;font-weight:400;"
                                       "color:rgba(255,255,255,50%);}"));
    layout->addWidget(text, 0, Qt::AlignCenter);
    // Comes on top of the layout's own spacing of 8, so the button stands 16 px below the text,
    // while the text stands 8 px below the picture.
    layout->addSpacing(8);
    m_retry = createStyledPushButton(1, 14, 1);
    m_retry->setParent(inner);
    m_retry->setText(kivTr("retry-connect"));
    layout->addWidget(m_retry, 0, Qt::AlignCenter);
    connect(m_retry, &QPushButton::clicked, this, &KivFailedWidget::retryBtnClicked);
}
