#include "KivDialog.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace update {

KivDialog::KivDialog(QWidget *parent, int titleFontSize, int topAreaHeight, QMargins topAreaMargins,
                     bool)
    : QDialog(parent)
    , m_titleFontSize(titleFontSize)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 28);
    auto *effectBackground = new QWidget(this);
    effectBackground->setObjectName(QStringLiteral("dialogEffectBackground"));
    auto *shadow = new QGraphicsDropShadowEffect(effectBackground);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 128));
    effectBackground->setGraphicsEffect(shadow);
    effectBackground->setStyleSheet(
        QStringLiteral("#topAreaWidget{margin-left: 2px;;margin-top: 2px;;margin-right: 2px;}"));
    outer->addWidget(effectBackground);

    auto *effectLayout = new QVBoxLayout(effectBackground);
    effectLayout->setContentsMargins(0, 0, 0, 0);
    m_backgroundWidget = new QWidget(effectBackground);
    m_backgroundWidget->setObjectName(QStringLiteral("dialogBackgroundWidget"));
    m_backgroundWidget->setAttribute(Qt::WA_StyledBackground);
    effectLayout->addWidget(m_backgroundWidget);
    m_contentLayout = new QVBoxLayout(m_backgroundWidget);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    m_topAreaWidget = new QWidget(m_backgroundWidget);
    m_topAreaWidget->setObjectName(QStringLiteral("topAreaWidget"));
    m_topAreaWidget->setFixedHeight(topAreaHeight);
    m_topAreaLayout = new QHBoxLayout(m_topAreaWidget);
    m_topAreaLayout->setSpacing(8);
    m_topAreaLayout->setContentsMargins(topAreaMargins);
    m_closeButton = new QPushButton(m_topAreaWidget);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(false);
    m_closeButton->setAutoDefault(false);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_topAreaLayout->addWidget(m_closeButton);
    m_contentLayout->addWidget(m_topAreaWidget);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void KivDialog::setTitle(const QString &text)
{
    if (m_titleLabel)
        return;
    m_titleLabel = new QLabel(text, m_topAreaWidget);
    m_titleLabel->setObjectName(QStringLiteral("dialogTitleLabel"));
    m_titleLabel->setStyleSheet(
        QStringLiteral("#dialogTitleLabel{font-size: %1px; font-weight: bold; font-family: "
                       "\"Microsoft YaHei\"; color: white; background-color: transparent;}")
            .arg(m_titleFontSize));
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_topAreaLayout->insertWidget(0, m_titleLabel);
}

void KivDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton
        && (m_dragAnywhere || m_topAreaWidget->geometry().contains(event->pos()))) {
        m_dragging = true;
        m_lastGlobalPosition = event->globalPos();
    }
    QDialog::mousePressEvent(event);
}

void KivDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(pos() + event->globalPos() - m_lastGlobalPosition);
        m_lastGlobalPosition = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void KivDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void KivDialog::keyPressEvent(QKeyEvent *)
{
    // Neither Escape nor Enter closes or accepts the dialog.
}

} // namespace update
