/*
 * Builds a fixed-size dark dialog with a short text and two buttons that asks whether the update
 * should be left. The constructor makes both buttons first, then stacks a text row and a button
 * row in the content layout and connects the clicks. The exit button accepts and then emits the
 * signal that the update dialog turns into the end of the process; the cancel button rejects, and
 * the update runs on.
 */
#include "KivExitUpgradeTip.h"

#include "StyledPushButton.h"
#include "svgbutton/KivBasePushButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace update {

KivExitUpgradeTip::KivExitUpgradeTip(QWidget *parent)
    : KivDialog(parent, 16, 56, QMargins(20, 0, 16, 0), true)
    , m_exitButton(createStyledPushButton(1, 14))
    , m_cancelButton(createStyledPushButton(0, 14))
{
    setFixedSize(520, 204);
    setStyleSheet(QStringLiteral("background-color:#1F1F21;"));
    setTitle(QCoreApplication::translate("KIV", "upgrade-exit-title"));

    auto *content = new QVBoxLayout();
    content->setSpacing(0);
    contentLayout()->addLayout(content);
    contentLayout()->setAlignment(content, Qt::AlignTop);

    auto *textRow = new QWidget(this);
    textRow->setObjectName(QStringLiteral("rebootContentWidget"));
    textRow->setFixedHeight(38);
    auto *textLayout = new QHBoxLayout(textRow);
    textLayout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QTextEdit(textRow);
    text->setReadOnly(true);
    // A text document over its block limit drops blocks from the start, so a translation with
    // three paragraphs would lose its first.
    text->document()->setMaximumBlockCount(2);
    text->setPlainText(QCoreApplication::translate("KIV", "upgrade-exit-text"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setStyleSheet(QStringLiteral(
        "background: transparent; border: none; font-size: 14px; line-height: 22px; "
        "margin-top: 8px; margin-left: 16px; margin-right: 16px; margin-bottom: 8px; "
        "font-family: \"Microsoft YaHei\"; color: rgba(255,255,255,90%);"));
    textLayout->addWidget(text);
    content->addWidget(textRow);

    auto *confirmRow = new QWidget(this);
    confirmRow->setObjectName(QStringLiteral("rebootConfirmWidget"));
    confirmRow->setFixedHeight(72);
    auto *confirmLayout = new QHBoxLayout(confirmRow);
    confirmLayout->setContentsMargins(0, 0, 0, 0);
    confirmLayout->addSpacerItem(
        new QSpacerItem(25, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_exitButton->setText(QCoreApplication::translate("KIV", "upgrade-exit-exit"));
    // The button has had no parent so far; adding it to this layout makes confirmRow its parent
    // and owner.
    confirmLayout->addWidget(m_exitButton);
    confirmLayout->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_cancelButton->setText(QCoreApplication::translate("KIV", "cancel"));
    confirmLayout->addWidget(m_cancelButton);
    confirmLayout->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    content->addWidget(confirmRow);

    // Accepting comes first because the slot behind the signal terminates the process, so code
    // after the emit can't be relied on to run.
    connect(m_exitButton, &QPushButton::clicked, this, [this] {
        accept();
        emit sigCloseUpgradeDialog();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace update
