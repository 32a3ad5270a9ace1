/*
 * Asks or tells the player about a login elsewhere and turns each way of closing into a result
 * code. accept and reject both end in done, and QDialog's accepted and rejected signals then start
 * the follow-up, so the code chosen decides what runs.
 */
#include "KivMultiLoginWarningDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "LinkOpener.h"

#include <QPushButton>
#include <QUrl>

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
        return {QT_TRANSLATE_NOOP("KIV", "another_device_game_exit"),
                QT_TRANSLATE_NOOP("KIV", "dialog_confirm")};
    case 1:
        return {QT_TRANSLATE_NOOP("KIV", "another_device_game_text"),
                QT_TRANSLATE_NOOP("KIV", "enter_game")};
    default:
        // An unknown kind gets null keys, which textOf turns into empty texts.
        return {nullptr, nullptr};
    }
}

QString textOf(const char *key)
{
    return key ? kivTr(key) : QString();
}

} // namespace

KivMultiLoginWarningDialog::KivMultiLoginWarningDialog(int kind)
    : TextDialogBase(nullptr, true)
    , m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // Set here because a dialog shown without exec would not become modal by itself.
    setWindowModality(Qt::ApplicationModal);
    setTitle(kivTr("dialog_title_tips"));
    const KindTexts texts = textsOf(kind);
    setText(textOf(texts.text));
    addConfirmButton(1, textOf(texts.confirm));
    addCancelButton(0, kivTr("change_password"));
    connect(this, &QDialog::rejected, this, &KivMultiLoginWarningDialog::onModifyPsw);
    if (kind == 1)
        connect(this, &QDialog::accepted, this, &KivMultiLoginWarningDialog::onEnterGame);
}

KivMultiLoginWarningDialog::~KivMultiLoginWarningDialog() = default;

void KivMultiLoginWarningDialog::accept()
{
    done(1);
}

void KivMultiLoginWarningDialog::reject()
{
    // sender() is set only while a signal is calling this slot, so a direct call, as for Escape,
    // falls through to 0.
    if (sender() && sender() == closeButton()) {
        // QDialog emits rejected for 0 but not for 2, so the close button does not open the
        // password page.
        done(2);
        emit closed();
        return;
    }
    done(0);
}

void KivMultiLoginWarningDialog::onModifyPsw()
{
    Util::openExternalLink(
        QUrl(QString::fromStdString(AppEnvironment::instance().passwordRecoveryUrl())));
}

void KivMultiLoginWarningDialog::onEnterGame() {}
