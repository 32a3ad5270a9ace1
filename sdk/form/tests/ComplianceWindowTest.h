// The fixture of the compliance windows' tests: a signed-in game against the account-and-payment
// role, the manual timer source, the recording browser, and the windows' controls, clicks, links
// and analytics.
#pragma once

#include "SignedInFixture.h"

#include "container.h"
#include "control_utils.h"
#include "controls.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <string>
#include <vector>

class ComplianceWindowTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        core.SetRealnameQueryPending(false);
        SignedInTest::TearDown();
    }

    // The game configuration's "aas" member as the role starts with it, changed by `changes`.
    static QJsonObject aasConfig(const QJsonObject &changes = {})
    {
        QJsonObject aas{{QStringLiteral("type"), 1},
                        {QStringLiteral("unrealname_guide"), 1},
                        {QStringLiteral("show_detail"), 1},
                        {QStringLiteral("show_countdown"), 1},
                        {QStringLiteral("oversea_review_enabled"), false},
                        {QStringLiteral("oversea_review_url"), QString()},
                        {QStringLiteral("oversea_realname_guide"), 0}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            aas.insert(it.key(), it.value());
        return aas;
    }
    // The user-centre entries whose outgoing pages the role gives.
    void offerOutgoings(const QStringList &keys)
    {
        QJsonArray entries;
        for (const QString &key : keys)
            entries.append(QJsonObject{{QStringLiteral("key"), key},
                                       {QStringLiteral("name"), key},
                                       {QStringLiteral("status"), 1}});
        control(QStringLiteral("tolv.config"),
                {{QStringLiteral("name"), QStringLiteral("user_center")},
                 {QStringLiteral("value"), entries}});
    }
    QString apiUrl(const QString &tail) const
    {
        return server.httpsUrl(QStringLiteral("/tolv/") + tail, QStringLiteral("127.0.0.1"));
    }

    static Tolv_DuiLib::CControlUI *find(BaseForm &form, const char *name)
    {
        return form.GetPaintManager().FindControl(QLatin1String(name));
    }
    static QString text(BaseForm &form, const char *name) { return find(form, name)->GetText(); }
    static bool visible(BaseForm &form, const char *name) { return find(form, name)->IsVisible(); }
    static int page(BaseForm &form, const char *name)
    {
        auto *tab = dynamic_cast<Tolv_DuiLib::CTabLayoutUI *>(find(form, name));
        return tab ? tab->GetCurSel() : -2;
    }
    static void notify(BaseForm &form, Tolv_DuiLib::CControlUI *sender, const char *type,
                       Tolv_DuiLib::WPARAM wparam = 0)
    {
        Tolv_DuiLib::TNotifyUI msg;
        msg.sType = QLatin1String(type);
        msg.pSender = sender;
        msg.wParam = wparam;
        form.Notify(msg);
    }
    static void click(BaseForm &form, const char *name) { notify(form, find(form, name), "click"); }
    static void link(BaseForm &form, const char *name, int index = 0)
    {
        notify(form, find(form, name), "link", Tolv_DuiLib::WPARAM(index));
    }
    static bool gone(BaseForm &form) { return !Tolv_DuiLib::CWindowWnd::IsWindow(form.GetHWND()); }

    // The analytics clicks ("page/button") or page views ("page") that reached slot 25 so far.
    std::vector<std::string> analytics(const char *key)
    {
        drainUiThread();
        std::vector<std::string> records;
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments[0] != key)
                continue;
            const QJsonObject data
                = QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1])).object();
            std::string record = data.value(QStringLiteral("page_name")).toString().toStdString();
            if (data.contains(QStringLiteral("button_name")))
                record += "/" + data.value(QStringLiteral("button_name")).toString().toStdString();
            records.push_back(record);
        }
        return records;
    }
    // The game's slots called so far, in order, among `wanted`.
    std::vector<int> slotsCalled(const std::vector<int> &wanted) const
    {
        std::vector<int> called;
        for (const SlotCall &call : game.calls()) {
            if (std::find(wanted.begin(), wanted.end(), call.slot) != wanted.end())
                called.push_back(call.slot);
        }
        return called;
    }
    void expectNoMissedControl() { EXPECT_FALSE(formtest::HasLine(loggedLines(), "ctrl missed")); }

    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
};
