// The core's anti-addiction dispatch over the signed-in game: the process's manager launched
// against the role's anti-addiction service, the core's receiver of its reports, and the real
// windows the reports open.
#pragma once

#include "ComplianceHarness.h"

#include "aas_alert_form.h"
#include "aas_mgr_imp.h"

#include <atomic>
#include <thread>

class AasDispatchHarness : public ComplianceTest
{
protected:
    void TearDown() override
    {
        if (m_launched) {
            Tolv::AAS::AASMgr *manager = Tolv::AAS::AASMgr::GetInstance();
            manager->Release();
            // The process's manager outlives the test: its worker ends its last step first.
            std::atomic<bool> idle{false};
            ASSERT_TRUE(static_cast<Tolv::AAS::AASMgrImp *>(manager)->PostToWorker(
                [&idle] { idle = true; }));
            ASSERT_TRUE(pump([&idle] { return idle.load(); }));
        }
        ComplianceTest::TearDown();
    }

    // The signed-in user as one of the maker's own account system.
    void signInWithOwnAccount()
    {
        User own = user;
        own.login_channel = "orlimar";
        SetCurrentUser(own);
    }
    // The process's manager initialised through the core against the role's service, given the
    // signed-in user, launched and started; `billing_game_id` is InitAAS's first argument.
    void launchManager(const char *billing_game_id = "jf-aas")
    {
        static constexpr char kKey[] = "aas-sign-key-0123456789abcdefghi";
        control(QStringLiteral("tolv.aas_key"), {{QStringLiteral("key"), QLatin1String(kKey)}});
        const std::string mainHost = server.httpsUrl(QStringLiteral("/aas/")).toStdString();
        const std::string rulesHost = server.httpsUrl(QStringLiteral("/aas_rule/")).toStdString();
        facade->InitAAS(billing_game_id, kKey, "orlimar", kUdid, mainHost.c_str(),
                        rulesHost.c_str());
        Tolv::AAS::AASMgr *manager = Tolv::AAS::AASMgr::GetInstance();
        manager->SetUserText(user.id.c_str());
        ASSERT_TRUE(manager->Launch(1, 1, 1));
        manager->Start();
        m_launched = true;
    }
    // The check-enter answer of the role's service for the signed-in user.
    void answerCheckEnter(QJsonObject answer)
    {
        control(QStringLiteral("tolv.aas_user"),
                {{QStringLiteral("sdkuid"), QString::fromStdString(user.id)},
                 {QStringLiteral("check_enter"), answer}});
    }
    // A check-enter of the signed-in user that the service refuses (a minor): the alert that shows
    // is closed, and the game hears "not allowed" with code 1.
    void checkEnterRefused()
    {
        answerCheckEnter(
            {{QStringLiteral("code"), 405}, {QStringLiteral("msg"), QStringLiteral("未成年人")}});
        facade->CheckEnterWithSn("sn-1", 3, user.id.c_str(), "player", 1, "text");
        ASSERT_NO_FATAL_FAILURE(closeShown<Tolv::AAS::AASAlertForm>());
        ASSERT_TRUE(pump([this] { return !game.callsOf(12).empty(); }));
        EXPECT_EQ(game.callsOf(12).front().arguments, (std::vector<std::string>{"false", "1"}));
    }
    // Runs `reports` on a thread of its own, as the manager's threads call the core.
    static void fromManagerThread(const std::function<void()> &reports)
    {
        std::thread(reports).join();
    }
    // The slots called so far among `wanted`, in order.
    std::vector<int> slotsOf(std::initializer_list<int> wanted) const
    {
        std::vector<int> called;
        for (const SlotCall &call : game.calls()) {
            if (std::find(wanted.begin(), wanted.end(), call.slot) != wanted.end())
                called.push_back(call.slot);
        }
        return called;
    }
    // Closes the first shown window of `Form` and waits until it is gone.
    template<class Form>
    void closeShown()
    {
        Form *form = nullptr;
        ASSERT_TRUE(pump([&] { return (form = formtest::ShownWindow<Form>()) != nullptr; }));
        const Tolv_DuiLib::WindowHandle handle = form->GetHWND();
        form->Close(0);
        ASSERT_TRUE(
            pump([handle] { return Tolv_DuiLib::CWindowWnd::FromHandle(handle) == nullptr; }));
    }

    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    CTolvImp::AASCallbackHelper reports{&core};

private:
    bool m_launched = false;
};
