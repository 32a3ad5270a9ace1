// The anti-addiction service of the local server for the manager's and the requests' tests: the
// core signed into nothing but initialised against the role (for the analytics slot and the local
// store), the manager's context pointed at the role's two base paths, and the role's control.
#pragma once

#include "RequestHarness.h"
#include "aas_context.h"
#include "aas_request.h"
#include "text_convert.h"

#include <QJsonArray>

class AasRoleTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        control(QStringLiteral("tolv.aas_reset"));
        useKey(kAasKey);
        Tolv::AAS::AASContext::GetInstance().Update([this](Tolv::AAS::AASContextValues &values) {
            values = Tolv::AAS::AASContextValues();
            values.signKey = kAasKey;
            values.udid = kUdid;
        });
        Tolv::AAS::SetAasMainUrl(mainHost());
        Tolv::AAS::SetAasRuleUrl(rulesHost() + "get_aas_rule/0");
    }

    static constexpr const char kAasKey[] = "aas-sign-key-0123456789abcdefghi";

    std::string mainHost() const { return server.httpsUrl(QStringLiteral("/aas/")).toStdString(); }
    std::string rulesHost() const
    {
        return server.httpsUrl(QStringLiteral("/aas_rule/")).toStdString();
    }
    void useKey(const std::string &key)
    {
        control(QStringLiteral("tolv.aas_key"), {{QStringLiteral("key"), QString::fromStdString(key)}});
        Tolv::AAS::AASContext::GetInstance().Update(
            [&key](Tolv::AAS::AASContextValues &values) { values.signKey = key; });
    }
    // The reasons of the role's refused requests.
    QStringList failures()
    {
        QStringList reasons;
        for (const QJsonValue &failure :
             control(QStringLiteral("tolv.aas_failures"))[QStringLiteral("failures")].toArray())
            reasons << failure.toObject()[QStringLiteral("reason")].toString();
        return reasons;
    }
    // Members that replace the role's answers for one user.
    void answerFor(const QString &uid, QJsonObject answers)
    {
        answers.insert(QStringLiteral("sdkuid"), uid);
        control(QStringLiteral("tolv.aas_user"), answers);
    }
    // The next calls of `endpoint` take these replies in turn.
    void scriptAas(const QString &endpoint, const QJsonArray &replies)
    {
        control(QStringLiteral("tolv.aas_script"),
                {{QStringLiteral("endpoint"), endpoint}, {QStringLiteral("replies"), replies}});
    }
    QJsonObject aasState(const QString &uid)
    {
        return control(QStringLiteral("tolv.aas_state"), {{QStringLiteral("sdkuid"), uid}});
    }
    // HTTP-DNS gives no address for "localhost", or the one given.
    void withoutHttpDns() { answerHttpDns({{QStringLiteral("none"), true}}); }
    void resolveTo(const QString &address)
    {
        answerHttpDns({{QStringLiteral("addrs"), QJsonArray{address}}});
    }
    void answerHttpDns(QJsonObject answer)
    {
        answer.insert(QStringLiteral("host"), QStringLiteral("localhost"));
        control(QStringLiteral("httpdns.answer"), answer);
    }
    // The body of the latest request to an endpoint, as JSON.
    QJsonObject lastBody(const QByteArray &endpoint)
    {
        const QList<DevServer::Request> requests = server.requestsTo("/aas/" + endpoint);
        return requests.isEmpty() ? QJsonObject()
                                  : QJsonDocument::fromJson(requests.last().body).object();
    }
};
