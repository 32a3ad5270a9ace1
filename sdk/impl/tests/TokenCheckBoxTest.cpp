// The two diagnostic options over the signed-in game: a message box titled "old" or "new" with
// the service's user record, "invalid" for a refused token, "please login first" without a user.
#include "SignedInFixture.h"

#include "tolv_data_storage.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// Answers the next message box on the UI thread, keeping its title and text.
void answerNextBox(std::string &seen)
{
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(seen);
            return;
        }
        seen = box->windowTitle().toStdString() + "|" + box->text().toStdString();
        box->accept();
    });
}

} // namespace

TEST_F(SignedInTest, TheTokenCheckBoxesShowTheServicesAnswer)
{
    const int any = 0;
    User refused = user;
    refused.token = "not-the-token";
    struct Case
    {
        const char *name;
        const char *key;
        std::function<void()> prepare;
        std::string shownStart; // title and the start of the text
        std::string route;      // the role's route that answered; empty for none
    };
    const Case cases[] = {
        {"old", "__old_check_token", [&] { SetCurrentUser(user); }, "old|{",
         "games/{game}/devices/{device}/users/{user}"},
        {"new", "__new_check_token", [&] { SetCurrentUser(user); }, "new|{",
         "api/users/check_token"},
        {"old, refused token", "__old_check_token", [&] { SetCurrentUser(refused); }, "old|invalid",
         "games/{game}/devices/{device}/users/{user}"},
        {"new, refused token", "__new_check_token", [&] { SetCurrentUser(refused); }, "new|invalid",
         "api/users/check_token"},
        {"old, no user", "__old_check_token", [] { ClearCurrentUser(); }, "old|please login first",
         ""},
        {"new, no user", "__new_check_token", [] { ClearCurrentUser(); }, "new|please login first",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const int before = server.requests().size();
        std::string seen;
        answerNextBox(seen);
        core.SetOption(c.key, &any);
        EXPECT_EQ(seen.substr(0, c.shownStart.size()), c.shownStart) << seen;
        if (c.route.empty()) {
            EXPECT_EQ(server.requests().size(), before);
        } else {
            EXPECT_EQ(lastCall()[QStringLiteral("route")].toString().toStdString(), c.route);
        }
    }
    for (const std::string &line : loggedLines())
        EXPECT_EQ(line.find(user.token), std::string::npos) << line;
}
