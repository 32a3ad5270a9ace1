// The login window as the core opens it, over a game window, against the account-and-payment
// role: opening it, finding its controls, reading slot 1 and counting the role's calls.
#pragma once

#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "container.h"
#include "controls.h"
#include "edit.h"
#include "login_form.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

using namespace Tolv_DuiLib;

constexpr char kLoginMethodsPath[] = "/tolv/games/12/login_methods";
constexpr char kAccountLoginRoute[] = "games/{game}/devices/{device}/users";

class LoginWindowTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        LastTransportCode = 0;
    }
    void TearDown() override
    {
        if (LoginForm *form = LoginForm::Current())
            form->CloseForm(1);
        pump([] { return LoginForm::Current() == nullptr; });
        RoleTest::TearDown();
    }

    // Opens the login window as the core does; the window is held hidden until the login
    // methods arrive.
    LoginForm *open()
    {
        core.ShowLoginWindow(false, 0, false);
        return LoginForm::Current();
    }
    LoginForm *openShown()
    {
        LoginForm *form = open();
        EXPECT_TRUE(form);
        EXPECT_TRUE(pump([&] { return form && form->GetWidget() && form->GetWidget()->isVisible(); }));
        return form;
    }
    template<class T = CControlUI>
    T *find(LoginForm *form, const char *name)
    {
        return dynamic_cast<T *>(form->GetPaintManager().FindControl(QLatin1String(name)));
    }
    void typeAccount(LoginForm *form, const QString &account, const QString &password)
    {
        find<CEditUI>(form, "pelvedit")->SetText(account);
        find<CEditUI>(form, "pwdedit")->SetText(password);
        find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
    }
    // Slot 1's call after the first `seen` ones: code, uid, token, login mode, platform,
    // nickname, channel.
    std::vector<std::string> waitLoginFinished(std::size_t seen = 0)
    {
        EXPECT_TRUE(pump([&] { return game.callsOf(1).size() > seen; }));
        const auto calls = game.callsOf(1);
        return calls.size() > seen ? calls[seen].arguments : std::vector<std::string>();
    }
    int callsTo(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            count += call.toObject()[QStringLiteral("route")].toString() == route;
        return count;
    }

    // The parameters of the latest call to a route.
    QJsonObject lastParamsOf(const QString &route)
    {
        QJsonObject params;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            if (call.toObject()[QStringLiteral("route")].toString() == route)
                params = call.toObject()[QStringLiteral("params")].toObject();
        }
        return params;
    }
    // The "channel_login_flow" steps the game's recorder received at slot 25, each as compact
    // JSON without the members that every record carries.
    QStringList flowSteps()
    {
        QStringList steps;
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments.size() < 2 || call.arguments[0] != "channel_login_flow")
                continue;
            QJsonObject data = QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1])).object();
            for (const char *common : {"app_ver", "game_id", "udid", "user_id", "transaction_id"})
                data.remove(QLatin1String(common));
            steps << QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
        }
        return steps;
    }

    formtest::GameWindow gameWindow;
};

} // namespace
