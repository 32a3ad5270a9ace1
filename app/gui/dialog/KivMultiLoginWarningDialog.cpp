#include "KivMultiLoginWarningDialog.h"

#include "ControlStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct KindTexts
{
    const char *text;
    const char *confirm;
};

KindTexts textsOf(int kind)
{
    switch (kind) {
    case 0:
        return {"another_device_game_exit", "dialog_confirm"};
    case 1:
        return {"another_device_game_text", "enter_game"};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

KivMultiLoginWarningDialog::KivMultiLoginWarningDialog(int kind)
    : m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kivTr("dialog_title_tips"));
    const KindTexts texts = textsOf(kind);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(texts.text ? kivTr(texts.text) : QString(), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    auto *confirm = new QPushButton(texts.confirm ? kivTr(texts.confirm) : QString(), this);
    auto *changePassword = new QPushButton(kivTr("change_password"), this);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(changePassword, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(confirm);
    buttons->addWidget(changePassword);
    layout->addLayout(buttons);
}

void KivMultiLoginWarningDialog::showDialog()
{
    show();
    raise();
    activateWindow();
}
