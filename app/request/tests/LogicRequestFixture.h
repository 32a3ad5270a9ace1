// The typed calls against the local platform server: a fresh server per test, the client's
// settings pointed at it, and a completion that the calls accept whatever their reply type.
#pragma once

#include "DevServer.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "ModelSources.h"

#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Accepted as the completion of every call (it converts to any Callback<Resp>). It keeps a
// token alive while a request holds it, and keeps the reply it was given.
class Completion
{
public:
    Completion(std::shared_ptr<int> token, std::function<void(const ResponseBase &)> done)
        : m_token(std::move(token)), m_done(std::move(done))
    {}

    template<class Resp>
    void operator()(Resp reply) const
    {
        m_done(reply);
    }

private:
    std::shared_ptr<int> m_token;
    std::function<void(const ResponseBase &)> m_done;
};

class LogicRequestTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `call` with a completion of type `Resp` and waits for it (a time-out only guards
    // against a hang). The reply, or nothing when the completion did not run.
    template<class Resp>
    std::optional<Resp> await(const std::function<void(LogicRequest::Callback<Resp>)> &call)
    {
        std::optional<Resp> got;
        QEventLoop loop;
        call([&](Resp reply) {
            got = std::move(reply);
            loop.quit();
        });
        waitUntil(loop, [&] { return got.has_value(); });
        EXPECT_TRUE(got.has_value()) << "no completion";
        return got;
    }

    // Waits for a completion of any type; false when none came.
    bool awaitAny(const std::function<void(const Completion &)> &call,
                  std::shared_ptr<int> token = std::make_shared<int>());

    // Signs the player in as the account SDK does (at the account service, whose sign-in fields
    // are the SAUTH text), then through the web API, and keeps the session for the next calls.
    LoginResp signIn(const std::string &accountId = "acc-1001",
                     const std::string &password = "player-pass-1");
    // The session the calls carry, as the session model keeps it.
    void useSession(const std::string &sid, const std::string &userId);

    static std::map<std::string, std::string> decodeQuery(const QByteArray &query);

    DevServer server;
    ModelSources sources;
    std::unique_ptr<ModelProvider> provider;

private:
    static void waitUntil(QEventLoop &loop, const std::function<bool()> &done);
};
