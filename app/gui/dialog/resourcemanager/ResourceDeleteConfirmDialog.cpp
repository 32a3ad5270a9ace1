#include "ResourceDeleteConfirmDialog.h"

#include "SettingsArt.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A 184 x 46 button drawn with the three images of `look` (normal, hover, pressed).
QPushButton *newImageButton(const QString &text, const char *look)
{
    auto *button = new QPushButton(text);
    button->setFixedSize(184, 46);
    button->setStyleSheet(
        QStringLiteral("\n\t\tQPushButton {\n\t\t\tborder-image: "
                       "url(:/kestrune/icon/kestrune/setting/%1_normal.png);\n\t\t\tcolor: "
                       "#FFFFFF;\n\t\t\tborder: none;\n\t\t\tfont-size: %2px;\n\t\t}\n\t\t"
                       "QPushButton:hover { border-image: "
                       "url(:/kestrune/icon/kestrune/setting/%1_hover.png); }\n\t\t"
                       "QPushButton:pressed { border-image: "
                       "url(:/kestrune/icon/kestrune/setting/%1_pressed.png); }\n\t")
            .arg(QString::fromLatin1(look))
            .arg(19));
    return button;
}

void addFixedHeight(QVBoxLayout *layout, int height)
{
    layout->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void addStretchHeight(QVBoxLayout *layout)
{
    layout->addItem(new QSpacerItem(0, 25, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void addStretchWidth(QHBoxLayout *layout)
{
    layout->addItem(new QSpacerItem(25, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace

ResourceDeleteConfirmDialog::ResourceDeleteConfirmDialog(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_text(text)
    , m_cancel(newImageButton(QStringLiteral("取消"), "second_button"))
    , m_confirm(newImageButton(QStringLiteral("确认"), "first_button_edited"))
{
    initSettingsArt();
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(590, 170);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("resourceDeleteConfirmPanel"));
    panel->setStyleSheet(QStringLiteral(
        "\n\t\t#resourceDeleteConfirmPanel {\n\t\t\tborder-image: "
        "url(:/kestrune/icon/kestrune/setting/dialog_title_background.png);\n\t\t}\n\t"));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 128));
    panel->setGraphicsEffect(shadow);
    outer->addWidget(panel);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addStretchHeight(layout);
    addFixedHeight(layout, 63);
    auto *message = new QLabel(text);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(
        QStringLiteral("\n\t\tcolor: #3C3C3C;\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t")
            .arg(16));
    layout->addWidget(message);
    addStretchHeight(layout);
    addFixedHeight(layout, 12);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    addStretchWidth(buttons);
    buttons->addWidget(m_cancel);
    buttons->addItem(new QSpacerItem(15, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttons->addWidget(m_confirm);
    addStretchWidth(buttons);
    layout->addLayout(buttons);
    addFixedHeight(layout, 16);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

void ResourceDeleteConfirmDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_lastGlobal = event->globalPos();
    event->accept();
}

void ResourceDeleteConfirmDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    move(pos() + event->globalPos() - m_lastGlobal);
    m_lastGlobal = event->globalPos();
    event->accept();
}

void ResourceDeleteConfirmDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}
