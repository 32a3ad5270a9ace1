/*
 * Fills a right-aligned row with the link buttons of one game. The constructor builds the row once
 * from the games model, then its view model calls updateSocials through the Delegate interface
 * whenever matching data changes. Each call clears the layout and creates the buttons anew, so
 * pointers to earlier buttons must not be kept across an update.
 */
#include "KivSocialsWidget.h"

#include "FeedbackWidget.h"
#include "GameIdParams.h"
#include "KivSocialItemWidget.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SocialAccountKinds.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QSvgWidget>

KivSocialsWidget::KivSocialsWidget(QWidget *parent, ViewParams params)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_viewModel(std::make_shared<KivSocialsWidgetViewModel>(this))
{
    // The id must be known before the accounts are asked for below and before updateSocials picks
    // the look.
    setGameIdFromParams(m_params, m_gameId);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->setAlignment(Qt::AlignRight);
    // Has to precede the first updateSocials, which is what shows the row.
    hide();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    updateSocials(games->getOfficialAccounts(m_gameId),
                  games->getTextIconOfficialAccounts(m_gameId));
    // setUp only subscribes to later updates, which is why the row was filled directly just above.
    m_viewModel->setUp(m_params);
}

KivSocialsWidget::~KivSocialsWidget()
{
    qDebug() << "~KivSocialsWidget";
}

void KivSocialsWidget::updateSocials(std::vector<PlatformDisplay> officialAccounts,
                                     std::vector<TextIconAccount> textIconAccounts)
{
    // Only official accounts reveal a hidden row; text-and-icon accounts alone do not.
    if (isHidden() && !officialAccounts.empty())
        show();
    Util::clearLayout(m_layout);
    m_layout->setAlignment(Qt::AlignRight);
    const bool t8 = socials::isT8Game(m_gameId);
    for (const TextIconAccount &account : textIconAccounts) {
        if (account.platform_name.empty() || !socials::isShownTextIconKind(account.display_type))
            continue;
        // The buttons are created without a parent; addWidget hands them to the widget that owns
        // the layout.
        if (t8)
            m_layout->addWidget(new T8FeedbackWidget(account, account.display_type, nullptr, {}));
        else
            m_layout->addWidget(new FeedbackWidget(
                account, account.display_type, nullptr,
                {{QStringLiteral("gameId"), QString::number(m_gameId)}}));
    }
    // The layout was just cleared, so its count is the number of text buttons added above. If
    // every such account was skipped, the count is 0 and no separator appears.
    if (m_layout->count() > 0 && !t8) {
        auto *separator = new QSvgWidget(QStringLiteral(":/svg/svg/vsep/vert_separator_black.svg"));
        separator->setObjectName(QStringLiteral("socialsSeparator"));
        separator->setFixedSize(2, 16);
        m_layout->addWidget(separator, 0, Qt::AlignVCenter);
    }
    for (const PlatformDisplay &account : officialAccounts) {
        if (t8)
            m_layout->addWidget(new T8SocialItemWidget(account, nullptr, {}));
        else
            m_layout->addWidget(new KivSocialItemWidget(account, nullptr, {}));
    }
}
