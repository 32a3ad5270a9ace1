#include "KivAccountWarningDialog.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <spdlog/spdlog.h>

namespace {

constexpr int kSignInFailed = 0;
constexpr int kPasswordChanged = 2;
constexpr int kSignedInElsewhere = 4;

struct WarningTexts
{
    const char *title;
    const char *body; // nullptr: the custom text
};

// Indexed by the warning type.
constexpr WarningTexts kTexts[] = {
    {QT_TRANSLATE_NOOP("KIV", "update-password-title"), nullptr},
    {QT_TRANSLATE_NOOP("KIV", "update-password-title"),
     QT_TRANSLATE_NOOP("KIV", "session-expired-text")},
    {QT_TRANSLATE_NOOP("KIV", "update-password-title"),
     QT_TRANSLATE_NOOP("KIV", "update-password-text")},
    {QT_TRANSLATE_NOOP("KIV", "login-kicked-title"),
     QT_TRANSLATE_NOOP("KIV", "delete-account-text")},
    {QT_TRANSLATE_NOOP("KIV", "login-kicked-title"),
     QT_TRANSLATE_NOOP("KIV", "login-kicked-text-with-url")},
};

void reportLogoutClick()
{
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->logoutClick();
}

} // namespace

KivAccountWarningDialog::KivAccountWarningDialog(const QString &text)
    : KivAccountWarningDialog(kSignInFailed, text)
{
}

KivAccountWarningDialog::KivAccountWarningDialog(int type)
    : KivAccountWarningDialog(type, QString())
{
}

KivAccountWarningDialog::KivAccountWarningDialog(int type, const QString &text)
    : TextDialogBase(getMainWindow(), true)
    , m_viewModel(std::make_shared<KivAccountWarningDialogViewModel>(this))
    , m_type(type)
    , m_customText(text)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);

    if (m_type >= 0 && m_type < int(std::size(kTexts))) {
        const WarningTexts &texts = kTexts[m_type];
        m_titleText = kivTr(texts.title);
        m_bodyText = texts.body ? kivTr(texts.body) : m_customText;
        if (m_type == kSignedInElsewhere)
            m_bodyText = m_bodyText.arg(
                QString::fromStdString(AppEnvironment::instance().passwordRecoveryUrl()));
    }
    setTitle(m_titleText);
    addConfirmButton(1, kivTr("login"));
    setText(m_bodyText);

    if (m_type == kPasswordChanged || m_type == kSignedInElsewhere) {
        SPDLOG_INFO("logoutWhenLoginKicked logout");
        reportLogoutClick();
        if (const auto varsk = ModelProvider::getModel<VarskModel>())
            varsk->logout(true);
        return;
    }
    connect(this, &QDialog::accepted, this, [] {
        if (const auto session = ModelProvider::getModel<UserSessionModel>())
            emit session->sigRequestUserLogin();
        reportLogoutClick();
    });
}

KivAccountWarningDialog::~KivAccountWarningDialog()
{
    qDebug("~KivAccountWarningDialog");
}
