// The compliance flows of the core over the signed-in game: a recording bind-mobile module in
// place of the module (made through the module factory before the core starts), a recording
// face-verification starter, and the browser-host fake or the real helper for the web views.
#pragma once

#include "SignedInFixture.h"

#include "bind_mobile_flow.h"
#include "bind_mobile_impl.h"
#include "face_detect_impl.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// One Open of a recording module, its texts copied.
struct ModuleOpen
{
    std::uintptr_t owner = 0;
    std::int32_t scene = 0;
    std::string user_id;
    std::string chl_verify_str;
    std::string login_channel;
    std::string app_channel;
    std::string role_id;
    std::string host_id;
    std::string forceupdate_ticket;
    bool ticket_given = false;
    std::int32_t guide_type = 0;
    std::int32_t skip_delay = 0;
    std::string guide_text;
    bool face_verify_available = false;
};

// A bind-mobile module that records its host's callback and every Open; the test plays the
// window's calls through the callback. The core's flows make theirs once for the process, so the
// modules alive are listed for the process and outlive the case that made them.
class RecordingBindModule : public Tolv::ITolvBindMobile
{
public:
    RecordingBindModule() { Live().push_back(this); }
    ~RecordingBindModule() override
    {
        std::vector<RecordingBindModule *> &live = Live();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    static std::vector<RecordingBindModule *> &Live()
    {
        static std::vector<RecordingBindModule *> live;
        return live;
    }

    bool Init(const Tolv::BindMobileInitParams &params) override
    {
        callback = params.callback;
        game_id = params.game_id ? params.game_id : "";
        return callback && params.game_id;
    }
    void Open(std::uintptr_t owner, std::int32_t scene,
              const Tolv::BindMobileOpenParams &params) override
    {
        const auto text = [](const char *value) {
            return std::string(value ? value : "");
        };
        opens.push_back({owner, scene, text(params.user_id), text(params.chl_verify_str),
                         text(params.login_channel), text(params.app_channel), text(params.role_id),
                         text(params.host_id), text(params.forceupdate_ticket),
                         params.ticket != nullptr, params.guide_type, params.skip_delay,
                         text(params.guide_text), params.face_verify_available});
    }

    Tolv::TolvBindMobileCallback *callback = nullptr;
    std::string game_id;
    std::vector<ModuleOpen> opens;
};

// Records the face verification's results.
class RecordingFaceResult : public FaceDetectImpl::Delegate
{
public:
    void OnFaceDetectResult(int code, const std::string &message,
                            const std::string &ticket) override
    {
        results.push_back({std::to_string(code), message, ticket});
    }
    std::vector<std::vector<std::string>> results;
};

class ComplianceTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        TolvBindMobileImpl::SetFactory([]() -> Tolv::ITolvBindMobile * {
            return new RecordingBindModule;
        });
        // A module made by an earlier case starts the case without its opens.
        for (RecordingBindModule *module : RecordingBindModule::Live())
            module->opens.clear();
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
    }
    void TearDown() override
    {
        // A bind window the case left open ends as the player closes it: the core's flow, which
        // lives for the process, would refuse the next case's bind.
        for (RecordingBindModule *module : RecordingBindModule::Live()) {
            if (!module->opens.empty() && dynamic_cast<BindMobileImpl *>(module->callback))
                module->callback->OnFinish(1, 0);
        }
        SignedInTest::TearDown();
        TolvBindMobileImpl::SetFactory({});
    }

    // The module whose host is `host`; null when none was made for it.
    static RecordingBindModule *moduleOf(Tolv::TolvBindMobileCallback *host)
    {
        for (RecordingBindModule *module : RecordingBindModule::Live()) {
            if (module->callback == host)
                return module;
        }
        return nullptr;
    }
    // The API host's origin as the web views write it.
    std::string apiOrigin(const char *host = "127.0.0.1") const
    {
        return QStringLiteral("https://%1:%2").arg(host).arg(server.httpsPort()).toStdString();
    }
    // Starts a verification over the game window for `scene`, reporting to `results`.
    bool startFaceDetect(const std::string &scene = "unbind_mobile")
    {
        FaceDetectImpl::Request request;
        request.parent = gameWindow.Handle();
        request.scene = scene;
        request.delegate = &faceResults;
        return FaceDetectImpl::GetInstance().StartDetect(request);
    }
    // The calls of the role's routes whose pattern ends with `tail`.
    int callsTo(const QString &tail)
    {
        int count = 0;
        for (const QJsonValue &call :
             control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            if (call.toObject()[QStringLiteral("route")].toString().endsWith(tail))
                ++count;
        }
        return count;
    }

    RecordingFaceResult faceResults;
};
