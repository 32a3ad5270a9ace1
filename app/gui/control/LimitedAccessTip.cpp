/*
 * Builds a small card around one rich-text label and swaps its wording by sign-in state. It starts
 * hidden, and refreshContent reads the session at the moment of the call, so a later sign-in shows
 * only after another refresh. Clicking the link passes the request to the session model.
 */
#include "LimitedAccessTip.h"

#include "ControlStyle.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// A missing session model counts as signed out.
bool isSignedIn()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session && session->isLogin();
}

} // namespace

LimitedAccessTip::LimitedAccessTip(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    // A top-level tip needs a translucent window, or the corners outside the 4 px radius would be
    // painted.
    if (!parent)
        setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("limitedAccessTip"));
    // Without this attribute a QWidget subclass does not paint its style-sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#limitedAccessTip{background-color:#FFFFFF;border-radius:4px;}"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(0);

    m_label->setTextFormat(Qt::RichText);
    // Keeps the target "login" from being opened as an address; the click arrives through
    // linkActivated instead.
    m_label->setOpenExternalLinks(false);
    m_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QFont font;
    font.setPixelSize(12);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:#222222;}"));
    QPalette palette = m_label->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Link, QColor(QStringLiteral("#1B91FF")));
    m_label->setPalette(palette);
    layout->addWidget(m_label);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);

    connect(m_label, &QLabel::linkActivated, this, [] {
        if (const auto session = ModelProvider::getModel<UserSessionModel>())
            emit session->sigRequestUserLogin();
    });
    hide();
}

LimitedAccessTip::~LimitedAccessTip() = default;

void LimitedAccessTip::refreshContent()
{
    const QString text = isSignedIn()
        ? kivTr("can_not_test_game")
        : kivTr("test_gamer")
              + QStringLiteral("<a href=\"login\" style=\"color:#1B91FF; text-decoration:none;\">")
              + kivTr("login-from-tips") + QStringLiteral("</a>");
    const QSize before = size();
    m_label->setText(text);
    adjustSize();
    // Only a real size change is announced, so refreshing to the same text stays silent.
    if (size() != before)
        emit sigContentResized();
}
