// The bind-mobile tests' fixture: the signed-in game against the account-and-payment role, whose
// bind-mobile service the tests steer, the module's common parameters pointed at it, a
// recording host callback and the bind window opened as a host opens it.
#pragma once

#include "SaveShot.h"
#include "SignedInFixture.h"

#include "bind_form.h"
#include "bind_mobile_impl.h"
#include "bind_request.h"
#include "container.h"
#include "paint_manager.h"

#include <QJsonArray>

#include <memory>
#include <string>
#include <vector>

inline constexpr char kBindUser[] = "bind-user-1";
inline constexpr char kBindPath[] = "/api/bind_mobile/v3/client/";

// Records what the window reports; the face verification and the switch are answered by the
// test through the kept completions.
class RecordingBindCallback : public Tolv::TolvBindMobileCallback
{
public:
    void OnFinish(std::int32_t code, std::int32_t bind_status) override
    {
        finishes.emplace_back(code, bind_status);
    }
    void OnBoundMobile(const char *masked_mobile) override { bound.emplace_back(masked_mobile); }
    void RequestLoginSwitch(void *context, std::int32_t turn_on, LoginSwitchDone done) override
    {
        switchContext = context;
        switchRequests.push_back(turn_on);
        switchDone = done;
    }
    void StartFaceVerify(void *context, const char *scene, FaceVerifyDone done) override
    {
        faceContext = context;
        faceScenes.emplace_back(scene);
        faceDone = done;
    }

    std::vector<std::pair<int, int>> finishes;
    std::vector<std::string> bound;
    std::vector<int> switchRequests;
    std::vector<std::string> faceScenes;
    void *switchContext = nullptr;
    LoginSwitchDone switchDone = nullptr;
    void *faceContext = nullptr;
    FaceVerifyDone faceDone = nullptr;
};

class BindTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        module.reset(TolvBindMobileImpl::Create());
        Tolv::BindMobileInitParams init;
        init.callback = &callback;
        init.game_id = kGameId;
        const std::string url = serviceUrl();
        init.service_url = url.c_str();
        init.jf_game_id = kJfGameId;
        init.app_mode = 2;
        ASSERT_TRUE(module->Init(init));
    }
    void TearDown() override
    {
        if (BindForm *open = formtest::ShownWindow<BindForm>()) {
            open->CloseWindow(0);
            pump([] { return formtest::ShownWindow<BindForm>() == nullptr; });
        }
        formtest::Drain();
        module.reset();
        SignedInTest::TearDown();
    }

    std::string serviceUrl() const { return server.httpsUrl(QStringLiteral("/")).toStdString(); }

    // The service's state of the test's user (full wire numbers, "" for none).
    void bindState(QJsonObject state)
    {
        state.insert(QStringLiteral("user_id"), QString::fromLatin1(kBindUser));
        control(QStringLiteral("tolv.bind_mobile"), state);
    }
    void bindConfig(const QJsonObject &config)
    {
        control(QStringLiteral("tolv.bind_config"), config);
    }
    std::string sentCode(const std::string &number, int sendType)
    {
        return control(QStringLiteral("tolv.bind_sms"),
                       {{QStringLiteral("user_id"), QString::fromLatin1(kBindUser)},
                        {QStringLiteral("number"), QString::fromStdString(number)},
                        {QStringLiteral("send_type"),
                         QString::number(sendType)}})[QStringLiteral("code")]
            .toString()
            .toStdString();
    }
    QList<DevServer::Request> calls(const char *name)
    {
        return server.requestsTo(QByteArray(kBindPath) + name);
    }
    // The parameters of one recorded call, in wire order.
    static std::vector<std::pair<std::string, std::string>>
    wireParams(const DevServer::Request &request)
    {
        const QByteArray text = request.method == "GET" ? request.query : request.body;
        std::vector<std::pair<std::string, std::string>> params;
        for (const QByteArray &pair : text.split('&')) {
            const int eq = pair.indexOf('=');
            params.emplace_back(
                pair.left(eq).toStdString(),
                QByteArray::fromPercentEncoding(pair.mid(eq + 1).replace('+', ' ')).toStdString());
        }
        return params;
    }
    static std::string param(const DevServer::Request &request, const std::string &key)
    {
        for (const auto &[name, value] : wireParams(request)) {
            if (name == key)
                return value;
        }
        return "<absent>";
    }

    // Opens the window and waits until the start-up has chosen `tab`.
    void open(int scene, int tab, Tolv::BindMobileOpenParams params = {})
    {
        params.user_id = kBindUser;
        params.login_channel = "orlimar";
        params.app_channel = "official";
        module->Open(gameWindow.Handle(), scene, params);
        form = formtest::ShownWindow<BindForm>();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == tab; })) << mainTab()->GetCurSel();
        ASSERT_TRUE(pump([&] { return !find("throbber")->IsVisible(); }));
        EXPECT_FALSE(logged("ctrl missed"));
    }
    Tolv_DuiLib::CTabLayoutUI *mainTab()
    {
        return static_cast<Tolv_DuiLib::CTabLayoutUI *>(find("maintab"));
    }
    Tolv_DuiLib::CControlUI *find(const char *name)
    {
        return form->GetPaintManager().FindControl(QLatin1String(name));
    }
    Tolv_DuiLib::CControlUI *onPage(int tab, const char *name)
    {
        return form->GetPaintManager().FindSubControlByName(mainTab()->GetItemAt(tab),
                                                            QLatin1String(name));
    }
    QString textOn(int tab, const char *name) { return onPage(tab, name)->GetText(); }
    void type(int tab, const char *name, const QString &text) { onPage(tab, name)->SetText(text); }
    void click(int tab, const char *name)
    {
        form->GetPaintManager().SendNotify(onPage(tab, name), QStringLiteral("click"));
    }
    void clickShared(const char *name)
    {
        form->GetPaintManager().SendNotify(find(name), QStringLiteral("click"));
    }
    // Clicks and waits until the busy overlay is gone again.
    void clickAndWait(int tab, const char *name)
    {
        click(tab, name);
        ASSERT_TRUE(pump([&] { return !find("throbber")->IsVisible(); }));
        drainUiThread();
        formtest::Drain();
    }
    bool toastShows(const QString &text)
    {
        return find("toastcontainer")->IsVisible() && find("toasttext")->GetText() == text;
    }
    void closeWindow()
    {
        clickShared("closebtn");
        ASSERT_TRUE(pump([] { return formtest::ShownWindow<BindForm>() == nullptr; }));
        form = nullptr;
    }
    void shot(const QString &name) { EXPECT_TRUE(saveShot(form->GetWidget(), name)); }

    formtest::ScopedManualTimers timers;
    RecordingBindCallback callback;
    std::unique_ptr<Tolv::ITolvBindMobile, void (*)(Tolv::ITolvBindMobile *)> module{
        nullptr, &TolvBindMobileImpl::Release};
    BindForm *form = nullptr;
};
