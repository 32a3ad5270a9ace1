/*
 * Each table row is parsed by its own OptionManager, and every accessor is checked against it, so
 * a row also proves that the options it does not name stay unset. Several rows hold input on which
 * parsing fails, to pin down what survives.
 */
#include "OptionManager.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(OptionManager, ReadsTheOptionsTheClientIsStartedWith)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        bool gameId;
        QString gameIdValue;
        bool webCmd;
        QString webCmdValue;
        bool showLogin;
        bool autoStart;
    };
    // Contains "=" and "&", which must come through unchanged when the link is an argument of its
    // own.
    const QString link = QStringLiteral("zorvagames://mygame?gameId=12&autoRun=1");
    // An option with a value takes the next argument whatever it looks like: in "--auto -g 5" the
    // "-g" becomes the value of "auto" and 5 is left as positional, so no game id is set. In the
    // hand-over row "-restart" is one unknown word and "--pid=4242" another; both make the parse
    // fail, yet "-g 21" and "-l" after them are still recognised.
    const Case cases[] = {
        {"nothing", {}, false, {}, false, {}, false, false},
        {"auto-last-without-value", {QStringLiteral("--auto")}, false, {}, false, {}, false, true},
        {"auto-takes-g-as-value",
         {QStringLiteral("--auto"), QStringLiteral("-g"), QStringLiteral("5")},
         false,
         {},
         false,
         {},
         false,
         true},
        {"launcher-as-game-id",
         {QStringLiteral("-g"), QStringLiteral("ZorvaGamesLauncher")},
         false,
         QStringLiteral("ZorvaGamesLauncher"),
         false,
         {},
         false,
         false},
        {"game-id",
         {QStringLiteral("-g"), QStringLiteral("12")},
         true,
         QStringLiteral("12"),
         false,
         {},
         false,
         false},
        {"long-game-id-with-equals",
         {QStringLiteral("--jf_game_id=8")},
         true,
         QStringLiteral("8"),
         false,
         {},
         false,
         false},
        {"web-command", {QStringLiteral("-w"), link}, false, {}, true, link, false, false},
        {"sign-in-alone", {QStringLiteral("-l")}, false, {}, false, {}, true, false},
        {"single-dash-long-word",
         {QStringLiteral("-auto"), QStringLiteral("1")},
         false,
         {},
         false,
         {},
         false,
         true},
        {"restart-hand-over-does-not-disturb",
         {QStringLiteral("-restart"), QStringLiteral("--pid=4242"), QStringLiteral("-g"),
          QStringLiteral("21"), QStringLiteral("-l")},
         true,
         QStringLiteral("21"),
         false,
         {},
         true,
         false},
        {"help-does-not-exit",
         {QStringLiteral("--help"), QStringLiteral("-l")},
         false,
         {},
         false,
         {},
         true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The parser skips the first entry as the program name; without it a row's first option
        // would be lost.
        const OptionManager options(QStringList{QStringLiteral("ZorvaGamesInstaller")}
                                    + c.arguments);
        EXPECT_EQ(options.isSetGameIdOption(), c.gameId);
        // Checked for unset rows too: the launcher's name is still returned although the option
        // counts as not set.
        EXPECT_EQ(options.gameIdOptionValue(), c.gameIdValue);
        EXPECT_EQ(options.isSetWebCmdOption(), c.webCmd);
        EXPECT_EQ(options.webCmdOptionValue(), c.webCmdValue);
        EXPECT_EQ(options.isSetShowLoginOption(), c.showLogin);
        EXPECT_EQ(options.isSetAutoOption(), c.autoStart);
    }
}
