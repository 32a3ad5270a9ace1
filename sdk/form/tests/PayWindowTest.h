// The fixture of the payment windows' tests: a signed-in game, the manual timer source, the
// recording browser, a fresh order of the role, a window opened as the core's pay entry opens it,
// and the reports of that window to the recording game.
#pragma once

#include "SignedInFixture.h"

#include "PayWindowOpener.h"
#include "container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <memory>

class PayWindowTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        if (window && Tolv_DuiLib::CWindowWnd::IsWindow(window->GetHWND())) {
            window->CloseForm(2);
            pump([&] { return !Tolv_DuiLib::CWindowWnd::IsWindow(window->GetHWND()); });
        }
        owned.reset();
        SignedInTest::TearDown();
    }

    // A new order of the catalogue's player.
    QString makeOrder()
    {
        return control(QStringLiteral("tolv.order"))[QStringLiteral("order_id")].toString();
    }
    // Opens `form` (kept by the fixture) under the game window with the window name and flags.
    void openWindow(std::unique_ptr<BaseForm> form, const QString &name,
                    std::vector<CTolvImp::PayFlag> flags)
    {
        reportsBefore = game.callsOf(3).size();
        logoutsBefore = game.callsOf(2).size();
        browsedBefore = browser.Addresses().size();
        owned = std::move(form);
        window = owned.get();
        formtest::PayWindowOpening opening;
        opening.parent = gameWindow.Handle();
        opening.name = name;
        opening.flags = std::move(flags);
        ASSERT_TRUE(formtest::OpenPayWindow(*window, opening));
    }
    Tolv_DuiLib::CControlUI *find(const char *name)
    {
        return window->GetPaintManager().FindControl(QLatin1String(name));
    }
    QString text(const char *name) { return find(name)->GetText(); }
    bool visible(const char *name) { return find(name)->IsVisible(); }
    // The selected page of a tab layout.
    int page(const char *name)
    {
        auto *tab = dynamic_cast<Tolv_DuiLib::CTabLayoutUI *>(find(name));
        return tab ? tab->GetCurSel() : -2;
    }
    void click(const char *name)
    {
        Tolv_DuiLib::TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = find(name);
        window->Notify(msg);
    }
    // A click on the control; waits until the window is gone.
    void closeBy(const char *name)
    {
        click(name);
        ASSERT_TRUE(pump([&] { return !Tolv_DuiLib::CWindowWnd::IsWindow(window->GetHWND()); }));
    }
    bool reportArrived() { return game.callsOf(3).size() > reportsBefore; }
    // The one report of the window opened last.
    std::vector<std::string> reported()
    {
        const std::vector<SlotCall> calls = game.callsOf(3);
        EXPECT_EQ(calls.size(), reportsBefore + 1);
        return calls.size() > reportsBefore ? calls.back().arguments : std::vector<std::string>();
    }
    std::vector<SlotCall> logouts()
    {
        std::vector<SlotCall> calls = game.callsOf(2);
        calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(logoutsBefore));
        return calls;
    }
    int browsed() const { return browser.Addresses().size() - browsedBefore; }
    QList<DevServer::Request> requestsTo(const QString &path)
    {
        return server.requestsTo(path.toUtf8());
    }
    static QUrlQuery queryOf(const DevServer::Request &request)
    {
        return QUrlQuery(QString::fromUtf8(request.query));
    }
    void expectFlagsCleared()
    {
        EXPECT_FALSE(core.IsFormVisible());
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kQrPayFlag));
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPeriodPayFlag));
    }
    void expectNoMissedControl() { EXPECT_FALSE(formtest::HasLine(loggedLines(), "ctrl missed")); }
    // The analytics of one order, through slot 25: "order_start" and the page view, then
    // "order_finish" with the result.
    void expectOrderRecords(const QString &order, const QString &page, const QString &result)
    {
        const auto has = [&](const char *key, const QJsonObject &members) {
            for (const SlotCall &call : game.callsOf(25)) {
                if (call.arguments[0] != key)
                    continue;
                const QJsonObject data
                    = QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1]))
                          .object();
                bool all = true;
                for (auto it = members.begin(); it != members.end(); ++it)
                    all = all && data.value(it.key()) == it.value();
                if (all)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(pump([&] {
            return has("order_finish",
                       {{QStringLiteral("order_id"), order}, {QStringLiteral("result"), result}});
        }));
        EXPECT_TRUE(has("order_start", {{QStringLiteral("order_id"), order}}));
        EXPECT_TRUE(has("page", {{QStringLiteral("page_name"), page}}));
    }
    // Moves the manual timers on by `ms` until `done` holds.
    bool advanceUntil(int ms, const std::function<bool()> &done)
    {
        return pump([&] {
            if (done())
                return true;
            timers.Advance(ms);
            return false;
        });
    }

    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
    BaseForm *window = nullptr;
    std::size_t reportsBefore = 0;
    std::size_t logoutsBefore = 0;
    int browsedBefore = 0;

private:
    std::unique_ptr<BaseForm> owned;
};
