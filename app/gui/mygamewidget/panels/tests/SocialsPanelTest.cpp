// The socials row: what each kind of both account lists builds and does, the hidden row without
// official accounts, the T8 title's variants, the text button's width and a missing icon.
#include "KivSocialsWidget.h"

#include "FeedbackTokenModel.h"
#include "FeedbackWidget.h"
#include "KivSocialItemWidget.h"
#include "KivSocialQRWidget.h"
#include "KivSvgWidget.h"
#include "LinkRecorder.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "UserSessionModel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSvgWidget>
#include <QTest>

#include <memory>

namespace {

// Builds the socials row from the account lists of three games and checks its buttons by type and
// position. A game has to be fetched before its panel is built, because the row is made from the
// model's lists. Buttons exist at once, but a social button appears only when its icon has
// arrived, so tests wait before they look at visibility. Clicks are observed through a link
// recorder and spies on the two models that ask for feedback and sign-in.
constexpr int kSocialsGame = 42; // official kinds 1-5, text kinds 1, 4, 5, 7
constexpr int kT8 = 28;
constexpr int kTextOnly = 61;

class SocialsPanelTest : public PanelsTest
{
protected:
    std::unique_ptr<KivSocialsWidget> openSocials(int gameId)
    {
        auto panel = std::make_unique<KivSocialsWidget>(main, paramsOf(gameId));
        panel->setFixedHeight(36);
        place(panel.get(), {700, 36});
        return panel;
    }

    template <typename T>
    static QList<T *> buttons(const KivSocialsWidget &panel)
    {
        // Direct children only, so widgets inside a button's menu are not counted. The result
        // follows the order of creation, which lets tests address buttons by index.
        return panel.findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(SocialsPanelTest, EachKindOfBothListsBuildsItsButtonAndAction)
{
    ASSERT_TRUE(fetchGame(kSocialsGame));
    auto panel = openSocials(kSocialsGame);
    EXPECT_TRUE(panel->isVisible());
    const auto texts = buttons<FeedbackWidget>(*panel);
    ASSERT_EQ(texts.size(), 3) << "kinds 1, 4 and 5; 7 is not shown";
    EXPECT_EQ(texts[0]->textLabel()->text(), "Support");
    EXPECT_EQ(texts[2]->textLabel()->text(), "Student pass");
    EXPECT_EQ(panel->findChildren<QSvgWidget *>(QStringLiteral("socialsSeparator")).size(), 1);
    // Index i holds kind i + 1. Kind 2 has a menu with one QR widget and two entries, kind 3 keeps
    // an empty menu at its 180 px width, and kinds 1, 4 and 5 have none.
    const auto socialButtons = buttons<KivSocialItemWidget>(*panel);
    ASSERT_EQ(socialButtons.size(), 5);
    EXPECT_EQ(socialButtons[0]->menu(), nullptr);
    EXPECT_EQ(socialButtons[0]->toolTip(), "Harbour site");
    ASSERT_NE(socialButtons[1]->menu(), nullptr);
    EXPECT_EQ(socialButtons[1]->menu()->findChildren<KivSocialQRWidget *>().size(), 1);
    EXPECT_EQ(socialButtons[1]->menu()->findChildren<VertMenuItem *>().size(), 2);
    ASSERT_NE(socialButtons[2]->menu(), nullptr) << "kind 3 with nothing in it";
    EXPECT_EQ(socialButtons[2]->menu()->width(), 180);
    EXPECT_TRUE(socialButtons[2]->menu()->findChildren<VertMenuItem *>().isEmpty());
    EXPECT_EQ(socialButtons[3]->menu(), nullptr);
    EXPECT_EQ(socialButtons[4]->menu(), nullptr);

    // Icons arrive; the missing one keeps its button hidden.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return socialButtons[0]->isVisible() && socialButtons[1]->isVisible()
                && socialButtons[2]->isVisible() && socialButtons[3]->isVisible();
        },
        kWaitMs));
    ASSERT_TRUE(served(QStringLiteral("missing/42/social-k5-icon.png")));
    // A button is also hidden while its icon is still on the way, so one more exchange with the
    // server has to pass before the hidden state says anything about the failed icon.
    roundTrip();
    EXPECT_TRUE(socialButtons[4]->isHidden());
    EXPECT_TRUE(shot(panel.get(), QStringLiteral("socials")));

    LinkRecorder links;
    // The spies and the recorder must exist before the first click, or its effect would go unseen.
    QSignalSpy feedback(ModelProvider::getModel<FeedbackTokenModel>().get(),
                        &FeedbackTokenModel::sigShowFeedBackWindow);
    QSignalSpy signIn(ModelProvider::getModel<UserSessionModel>().get(),
                      &UserSessionModel::sigRequestUserLogin);
    texts[0]->click();
    texts[1]->click();
    texts[2]->click();
    socialButtons[0]->click();
    socialButtons[3]->click();
    // Five clicks give two links, one feedback request and one sign-in request. The list
    // comparison also fixes the order: the support page was clicked first.
    EXPECT_EQ(links.urls(), (QList<QUrl>{QUrl(staticUrl("42/support.html")),
                                         QUrl(staticUrl("42/social/site.html"))}));
    ASSERT_EQ(feedback.count(), 1);
    EXPECT_EQ(feedback.first().at(0).toInt(), kSocialsGame);
    EXPECT_EQ(feedback.first().at(1).toString(), staticUrl("42/feedback.html"));
    EXPECT_EQ(signIn.count(), 1) << "kind 5 while signed out asks for the sign-in";
}

TEST_F(SocialsPanelTest, WithoutOfficialAccountsTheRowStaysHidden)
{
    ASSERT_TRUE(fetchGame(kTextOnly));
    // Built without openSocials, so the fixed height and the placing step play no part in the
    // hidden state.
    auto panel = std::make_unique<KivSocialsWidget>(main, paramsOf(kTextOnly));
    EXPECT_TRUE(panel->isHidden());
    // The text button and separator are built all the same; lacking official accounts hides the
    // row but does not empty it.
    EXPECT_EQ(buttons<FeedbackWidget>(*panel).size(), 1);
    EXPECT_EQ(panel->findChildren<QSvgWidget *>(QStringLiteral("socialsSeparator")).size(), 1)
        << "the row ends with the separator";
    // Neither an update for another game nor one with the largest int may bring the row up.
    emit games()->sigUpdate(12);
    emit games()->sigUpdate(2147483647);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(SocialsPanelTest, TheT8TitleGetsItsVariantsAndItsFeedbackIsGame28s)
{
    ASSERT_TRUE(fetchGame(kT8));
    auto panel = openSocials(kT8);
    EXPECT_EQ(buttons<T8FeedbackWidget>(*panel).size(), 1);
    EXPECT_EQ(buttons<T8SocialItemWidget>(*panel).size(), 1);
    EXPECT_TRUE(panel->findChildren<QSvgWidget *>().isEmpty()) << "no separator";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return buttons<T8SocialItemWidget>(*panel).first()->isVisible(); }, kWaitMs));
    EXPECT_TRUE(shot(panel.get(), QStringLiteral("socials-t8")));

    // Another id of the title: the feedback still opens for game 28.
    KivSocialsWidget variant(main, paramsOf(62));
    // The lists are game 28's while the panel's own parameters say 62, so the 28 in the signal
    // cannot have come from those parameters.
    variant.updateSocials(games()->getOfficialAccounts(kT8), games()->getTextIconOfficialAccounts(kT8));
    QSignalSpy feedback(ModelProvider::getModel<FeedbackTokenModel>().get(),
                        &FeedbackTokenModel::sigShowFeedBackWindow);
    buttons<T8FeedbackWidget>(variant).first()->click();
    ASSERT_EQ(feedback.count(), 1);
    EXPECT_EQ(feedback.first().at(0).toInt(), kT8);
}

TEST_F(SocialsPanelTest, TheTextButtonIsItsTextAnd46WideAfterAResize)
{
    TextIconAccount account{"", "Customer service", 1, "https://example.com"};
    FeedbackWidget button(account, 1, main, paramsOf(kSocialsGame));
    place(&button, {10, 36});
    // The requested width of 12 does not last: a text 100 px wide would make the button 100 + 46 =
    // 146.
    button.resize(12, 36);
    const QFontMetrics metrics(button.textLabel()->font());
    EXPECT_EQ(button.width(), metrics.boundingRect("Customer service").width() + 46);
    button.textLabel()->setText(QStringLiteral("Help"));
    // Changing the text alone is not expected to adjust the width. A resize to the current size
    // sends no event, so the height moves from 36 to 37 to trigger one.
    button.resize(button.width(), 37); // any resize, here of the height
    EXPECT_EQ(button.width(), metrics.boundingRect("Help").width() + 46);
}

} // namespace
