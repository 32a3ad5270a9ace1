#include "ResourceCardWidget.h"

#include "SettingsArt.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char *const kArt = ":/kestrune/icon/kestrune/setting/";

QString art(const char *name)
{
    return QString::fromLatin1(kArt) + QString::fromLatin1(name);
}

QString sized(const char *style, int pixels)
{
    return QString::fromLatin1(style).arg(pixels);
}

const char *const kStatusStyle
    = "\n\t\t\t\tcolor: %1;\n\t\t\t\tfont-size: %2px;\n\t\t\t\tfont-weight: "
      "400;\n\t\t\t\tbackground: transparent;\n\t\t\t";
const char *const kTextButtonStyle
    = "QPushButton { background: transparent; border: none; color: #CCCCCC; font-size: %1px; }";
const char *const kIconButtonStyle = "QPushButton { background: transparent; border: none; }";

// The panel's look for the panel alone: its labels keep their own transparent ground.
QString panelStyle(const QString &declarations)
{
    return QStringLiteral("#resourceCardPanel { %1 }").arg(declarations);
}

void addFixed(QBoxLayout *layout, int width, int height)
{
    layout->addItem(new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void addStretch(QBoxLayout *layout, int minimumWidth)
{
    layout->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace

ResourceCardWidget::ResourceCardWidget(QWidget *parent)
    : QWidget(parent)
    , m_panel(new QWidget(this))
    , m_panelLayout(new QHBoxLayout(m_panel))
    , m_corner(new QLabel(this))
    , m_name(new QLabel)
    , m_size(new QLabel)
    , m_badge(new QLabel)
    , m_status(new QLabel)
    , m_progressLine(new QWidget(this))
    , m_button(new QPushButton)
{
    initSettingsArt();
    setFixedSize(kCardWidth, kCardHeight);
    m_panel->setObjectName(QStringLiteral("resourceCardPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setGeometry(0, 0, kCardWidth, kCardHeight);
    m_corner->setGeometry(0, 0, kCardHeight, kCardHeight);
    m_corner->setStyleSheet(QStringLiteral(
        "\n\t\tborder-width: 25px;\n\t\tborder-image: "
        "url(:/kestrune/icon/kestrune/setting/left_corner.png) 25 25 25 25 stretch stretch;\n\t"));
    m_corner->setScaledContents(true);
    m_corner->hide();
    m_progressLine->setFixedSize(2, kCardHeight);
    m_progressLine->setStyleSheet(QStringLiteral("background: #ffffff;"));
    m_progressLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressLine->hide();

    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    addFixed(m_panelLayout, 0, 1);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *firstRow = new QHBoxLayout;
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->setSpacing(0);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name->setStyleSheet(sized("\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t\tcolor: "
                                "#3c3c3c;\n\t\tbackground: transparent;\n\t",
                                16));
    firstRow->addWidget(m_name);
    addFixed(firstRow, 3, 20);
    m_badge->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_badge->setFixedHeight(18);
    m_badge->setStyleSheet(sized("\n\t\tbackground: #994242;\n\t\tcolor: #FFFFFF;\n\t\tfont-size: "
                                 "%1px;\n\t\tfont-weight: 400;\n\t",
                                 13));
    m_badge->hide();
    firstRow->addWidget(m_badge);
    addStretch(firstRow, 25);
    column->addLayout(firstRow);
    auto *secondRow = new QHBoxLayout;
    m_size->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_size->setStyleSheet(sized("\n\t\tcolor: #666666;\n\t\tfont-size: %1px;\n\t\tfont-weight: "
                                "400;\n\t\tbackground: transparent;\n\t",
                                16));
    secondRow->addWidget(m_size);
    addStretch(secondRow, 25);
    column->addLayout(secondRow);
    m_panelLayout->addLayout(column);

    auto *actionBox = new QHBoxLayout;
    actionBox->setContentsMargins(0, 0, 0, 0);
    actionBox->setSpacing(0);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setFixedHeight(24);
    m_status->setStyleSheet(
        QString::fromLatin1(kStatusStyle).arg(QStringLiteral("#8c5823")).arg(16));
    m_status->hide();
    actionBox->addWidget(m_status, 0, Qt::AlignVCenter);
    addFixed(actionBox, 8, 0);
    m_button->setFixedSize(24, 24);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setStyleSheet(sized(kTextButtonStyle, 12));
    m_button->hide();
    actionBox->addWidget(m_button);
    m_panelLayout->addLayout(actionBox);
    addFixed(m_panelLayout, 24, 0);

    connect(m_button, &QPushButton::clicked, this, &ResourceCardWidget::onClicked);
}

QString ResourceCardWidget::key() const
{
    return QString::fromStdString(m_record.key);
}

void ResourceCardWidget::setData(const ResourceCardInfo &record)
{
    m_record = record;
    m_name->setText(QString::fromStdString(record.displayName));
    const double gib = static_cast<double>(record.sizeBytes) / kBytesPerGiB;
    m_size->setText(gib >= 1.0
                        ? QStringLiteral("%1GB").arg(gib, 0, 'f', 1)
                        : QStringLiteral("%1MB").arg(
                            static_cast<double>(record.sizeBytes) / kBytesPerMiB, 0, 'f', 0));
    const bool badge = record.isRequired && record.action == CardActionState::kCardRequired;
    if (badge)
        m_badge->setText(QStringLiteral("必下资源"));
    m_badge->setVisible(badge);
    m_code = static_cast<int>(record.action);
    m_percent = record.sizeBytes > 0 ? static_cast<float>(record.downloadedBytes * 100.0
                                                          / static_cast<double>(record.sizeBytes))
                                     : 0.0f;
    redraw();
}

void ResourceCardWidget::setProgress(int code, float percent)
{
    m_code = code;
    m_percent = percent;
    redraw();
}

void ResourceCardWidget::showLook(bool highlighted)
{
    m_panelLayout->setContentsMargins(13, 5, 0, 5);
    m_panel->setStyleSheet(panelStyle(highlighted
                                          ? "background: rgba(255,255,255,77); border: none;"
                                          : "background: rgba(0,0,0,38); border: none;"));
    m_corner->setVisible(highlighted);
    if (highlighted)
        m_corner->raise();
}

void ResourceCardWidget::showButton(const char *icon, bool withText)
{
    m_button->setIcon(QIcon(art(icon)));
    m_button->setIconSize(QSize(24, 24));
    m_button->setFixedSize(24, 24);
    m_button->setStyleSheet(withText ? sized(kTextButtonStyle, 12)
                                     : QString::fromLatin1(kIconButtonStyle));
    m_button->show();
}

void ResourceCardWidget::redraw()
{
    m_status->hide();
    m_button->hide();
    m_progressLine->hide();
    m_badge->hide();
    m_corner->hide();
    if (m_code < 0 || m_code > 6)
        return;
    const auto statusText = [this](const QString &text, const char *colour) {
        m_status->setText(text);
        m_status->setStyleSheet(
            QString::fromLatin1(kStatusStyle).arg(QString::fromLatin1(colour)).arg(16));
        m_status->show();
    };
    switch (static_cast<CardActionState>(m_code)) {
    case CardActionState::kCardRequired:
        showLook(true);
        if (m_record.isRequired) {
            m_badge->setText(QStringLiteral("必下资源"));
            m_badge->show();
            if (m_percent < 99.99f)
                m_corner->hide();
        }
        break;
    case CardActionState::kCardPendingDelete:
    case CardActionState::kCardNotDownloaded:
        showLook(false);
        showButton("download.png", true);
        break;
    case CardActionState::kCardWaiting:
        showLook(false);
        statusText(QStringLiteral("等待下载"), "#8c5823");
        showButton("cancel.png", false);
        break;
    case CardActionState::kCardDownloading: {
        const float fraction = std::clamp(m_percent / 100.0f, 0.0f, 1.0f);
        m_panelLayout->setContentsMargins(13, 5, 0, 5);
        m_panel->setStyleSheet(panelStyle(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 "
                           "rgba(255,255,255,120), stop:%1 rgba(255,255,255,120), stop:%2 "
                           "rgba(0,0,0,38), stop:1 rgba(0,0,0,38)); border: none;")
                .arg(fraction, 0, 'f', 4)
                .arg(std::min(fraction + 0.004f, 1.0f), 0, 'f', 4)));
        statusText(QStringLiteral("%1%").arg(static_cast<int>(m_percent)), "#2d7048");
        showButton("cancel.png", false);
        m_progressLine->move(static_cast<int>(kCardWidth * fraction), 0);
        m_progressLine->raise();
        m_progressLine->show();
        break;
    }
    case CardActionState::kCardDownloaded:
        showLook(true);
        showButton("delete.png", false);
        if (m_record.isRequired)
            m_button->hide();
        break;
    }
}

void ResourceCardWidget::onClicked()
{
    switch (static_cast<CardActionState>(m_code)) {
    case CardActionState::kCardPendingDelete:
    case CardActionState::kCardNotDownloaded:
        emit sigNextActionState(key(), static_cast<int>(NextActionState::kNextKeep));
        break;
    case CardActionState::kCardWaiting:
    case CardActionState::kCardDownloading:
    case CardActionState::kCardDownloaded:
        emit sigNextActionState(key(), static_cast<int>(NextActionState::kNextRemove));
        break;
    case CardActionState::kCardRequired:
        break;
    }
}
