#include "ArrowTip.h"
#include "ControlTestSupport.h"
#include "svgbutton/KivButtons.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QSignalSpy>

#include <cmath>

namespace {

class TipsTest : public ControlTest
{
};

TEST_F(TipsTest, OnlyPlacementsZeroAndOneHaveACloseButton)
{
    struct Case
    {
        const char *name;
        ArrowTip *(*make)(const QString &, QWidget *);
        bool closeButton;
    } cases[] = {
        {"kind0", newArrowTipKind0, true},    {"kind0-flat", newArrowTipKind0Flat, false},
        {"kind1", newArrowTipKind1, true},    {"kind2", newArrowTipKind2, false},
        {"kind3", newArrowTipKind3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ArrowTip> tip(c.make(QStringLiteral("Click here to start"), nullptr));
        EXPECT_EQ(tip->closeButton() != nullptr, c.closeButton);
        EXPECT_EQ(tip->findChildren<KivTipCloseButton *>().size(), c.closeButton ? 1 : 0);
        if (tip->closeButton()) {
            QSignalSpy closed(tip.get(), &ArrowTip::sigClose);
            tip->closeButton()->click();
            EXPECT_EQ(closed.count(), 1);
        }
    }
}

TEST_F(TipsTest, ArrowTipKeepsItsTextOnOneLine)
{
    const QString text = QStringLiteral("A rather long explanation that would wrap in a small tip");
    std::unique_ptr<ArrowTip> tip(newArrowTipKind2(text, nullptr));
    EXPECT_EQ(tip->textLabel()->width(),
              std::ceil(QFontMetricsF(tip->textLabel()->font()).horizontalAdvance(text)));
    EXPECT_EQ(tip->textLabel()->heightForWidth(tip->textLabel()->width()),
              tip->textLabel()->heightForWidth(10000)); // one line
}

TEST_F(TipsTest, RightArrowTipWrapsAt166AndItsLinkAsksForSignIn)
{
    RightArrowTip tip(QStringLiteral("Downloading. <a href=\"login\">Sign in</a> to play."));
    EXPECT_EQ(tip.textLabel()->width(), 166);
    EXPECT_TRUE(tip.textLabel()->wordWrap());
    EXPECT_TRUE(tip.textLabel()->text().startsWith(QLatin1String("<style>a{")));
    QSignalSpy login(&tip, &RightArrowTip::sigLogin);
    QSignalSpy closed(&tip, &RightArrowTip::sigClose);
    emit tip.textLabel()->linkActivated(QStringLiteral("login"));
    EXPECT_EQ(login.count(), 1);
    tip.closeButton()->click();
    EXPECT_EQ(closed.count(), 1);

    setLinkText(&tip, QStringLiteral("Updated"));
    EXPECT_TRUE(tip.textLabel()->text().endsWith(QLatin1String("Updated")));
}

} // namespace
