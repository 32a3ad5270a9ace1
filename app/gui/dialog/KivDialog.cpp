#include "KivDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCloseMargin = 12;

} // namespace

KivDialog::KivDialog(QWidget *parent, int titleFontSize, int headerHeight,
                     const QMargins &contentMargins, Qt::Alignment titleAlignment)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("dialogTitleLabel"));
    m_title->setAlignment(titleAlignment);
    if (titleFontSize > 0) {
        QFont font = m_title->font();
        font.setPixelSize(titleFontSize);
        m_title->setFont(font);
    }
    m_title->setFixedHeight(headerHeight);
    m_title->setVisible(headerHeight > 0);
    layout->addWidget(m_title);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(contentMargins);
    layout->addLayout(m_contentLayout);

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void KivDialog::setTitle(const QString &title)
{
    m_title->setText(title);
}

void KivDialog::setTopWidget(int height, QWidget *widget)
{
    m_topWidget = widget;
    m_topWidgetHeight = height;
}

void KivDialog::showEvent(QShowEvent *event)
{
    if (m_topWidget) {
        m_topWidget->setGeometry(50, 42, width() - 100, m_topWidgetHeight);
        m_topWidget->raise();
    }
    m_closeButton->adjustSize();
    m_closeButton->move(width() - m_closeButton->width() - kCloseMargin, kCloseMargin);
    m_closeButton->raise();
    QDialog::showEvent(event);
}
