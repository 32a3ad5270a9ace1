// The cashier against the account-and-payment role: the signed-in game, orders made and shaped
// over the role's control channel, the window opened as the core's pay entry opens it, the
// manual timer source, a recording xdg-open, and readers of the window's controls and of what
// the game and the role received.
#pragma once

#include "FormTestSupport.h"
#include "PayWindowOpener.h"
#include "SignedInFixture.h"

#include "checkout_form.h"
#include "container.h"
#include "controls.h"

#include <QJsonArray>
#include <QJsonDocument>

// The role's routes of the order initialisation and the order query.
inline constexpr const char kInitRoute[] = "games/{game}/orders/{order}/init";
inline constexpr const char kQueryRoute[] = "games/{game}/orders/{order}.json";

class CheckoutTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        dispose();
        // The page name grows across the process's cashier windows: the next case starts as the
        // process's first window.
        CCheckoutForm::SetPageName("order_checkstand_2");
        RoleTest::TearDown();
    }
    // Closes the window (when open) and frees it, for the next window of a test.
    void dispose()
    {
        if (form && form->GetHWND())
            form->CloseForm(4);
        ASSERT_TRUE(pump([this] { return !form || !form->GetHWND(); }));
        formtest::Drain();
        delete form;
        form = nullptr;
    }

    // A new order of the player with the role's default methods (or `methods`), shaped by
    // `shape` (tolv.order_shape); the one-step offer is off unless the shape's init says so.
    std::string makeOrder(QJsonObject shape = {}, const QJsonArray &methods = {})
    {
        QJsonObject order{{QStringLiteral("user_id"), QString::fromStdString(user.id)},
                          {QStringLiteral("amount"), 600}};
        if (!methods.isEmpty())
            order.insert(QStringLiteral("methods"), methods);
        const QString id = control(QStringLiteral("tolv.order"), order)[QStringLiteral("order_id")].toString();
        QJsonObject init = shape[QStringLiteral("init")].toObject();
        if (!init.contains(QStringLiteral("is_allow_one_step_payment")))
            init.insert(QStringLiteral("is_allow_one_step_payment"), 0);
        shape.insert(QStringLiteral("init"), init);
        shape.insert(QStringLiteral("order_id"), id);
        control(QStringLiteral("tolv.order_shape"), shape);
        return id.toStdString();
    }

    // The role's path of an order's route, as the base server's scripts name it.
    static QByteArray orderPath(const std::string &order_id, const char *tail)
    {
        return QByteArray("/tolv/games/") + kGameId + "/orders/" + QByteArray::fromStdString(order_id)
               + tail;
    }

    // Opens the cashier for the order as the core does and waits until the order initialisation
    // has been answered (or the window has gone).
    void open(const std::string &order_id, bool wait = true)
    {
        form = new CCheckoutForm(order_id);
        ASSERT_TRUE(formtest::OpenPayWindow(*form, {gameWindow.Handle()}));
        if (wait) {
            ASSERT_TRUE(pump([this] { return closed() || mainTab() != 0 || oneStep(); }));
        }
    }
    bool closed() const { return !form->GetHWND(); }
    // Waits for the window's end and the game's result.
    bool waitResult()
    {
        return pump([this] { return !game.callsOf(3).empty(); });
    }
    std::vector<std::string> payResults() { return argumentsOf(3, 0); }
    std::vector<std::string> argumentsOf(int slot, std::size_t index)
    {
        std::vector<std::string> values;
        for (const SlotCall &call : game.callsOf(slot))
            values.push_back(call.arguments.at(index));
        return values;
    }

    Tolv_DuiLib::CControlUI *find(const QString &name) const
    {
        return form->GetPaintManager().FindControl(name);
    }
    QString text(const QString &name) const
    {
        Tolv_DuiLib::CControlUI *control = find(name);
        return control ? control->GetText() : QStringLiteral("<missing %1>").arg(name);
    }
    // A text of the result page (its names repeat those of the select page).
    QString resultText(const QString &name) const
    {
        Tolv_DuiLib::CControlUI *control = form->GetPaintManager().FindSubControlByName(
            resultPage(), name);
        return control ? control->GetText() : QStringLiteral("<missing %1>").arg(name);
    }
    Tolv_DuiLib::CControlUI *resultPage() const { return find(QStringLiteral("checkout_result_page")); }
    bool visible(const QString &name) const
    {
        Tolv_DuiLib::CControlUI *control = find(name);
        return control && control->IsVisible();
    }
    int tabOf(const QString &name) const
    {
        auto *tab = dynamic_cast<Tolv_DuiLib::CTabLayoutUI *>(find(name));
        return tab ? tab->GetCurSel() : -1;
    }
    int mainTab() const { return tabOf(QStringLiteral("maintab")); }
    // The shown control of the name (several pages repeat names such as "confirm").
    Tolv_DuiLib::CControlUI *shown(const QString &name) const
    {
        Tolv_DuiLib::CControlUI *root = form->GetPaintManager().GetRoot();
        return root ? root->FindControl([&name](Tolv_DuiLib::CControlUI *c) { return c->GetName() == name; },
                                        Tolv_DuiLib::UIFIND_VISIBLE)
                    : nullptr;
    }
    void clickShown(const QString &name)
    {
        Tolv_DuiLib::CControlUI *control = shown(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        control->Activate();
    }
    void click(const QString &name)
    {
        Tolv_DuiLib::CControlUI *control = find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        control->Activate();
    }
    // The tiles of the method grid, by key, in order.
    QStringList tileKeys() const
    {
        QStringList keys;
        auto *grid = dynamic_cast<Tolv_DuiLib::CContainerUI *>(find(QStringLiteral("paymethodgrid")));
        for (int i = 0; grid && i < grid->GetCount(); ++i)
            keys.append(grid->GetItemAt(i)->GetName());
        return keys;
    }
    Tolv_DuiLib::CControlUI *tilePart(const QString &key, const QString &part) const
    {
        auto *grid = dynamic_cast<Tolv_DuiLib::CContainerUI *>(find(QStringLiteral("paymethodgrid")));
        for (int i = 0; grid && i < grid->GetCount(); ++i) {
            if (grid->GetItemAt(i)->GetName() == key)
                return form->GetPaintManager().FindSubControlByName(grid->GetItemAt(i), part);
        }
        return nullptr;
    }
    void selectTile(const QString &key)
    {
        Tolv_DuiLib::CControlUI *option = tilePart(key, QStringLiteral("paymethod_option"));
        ASSERT_NE(option, nullptr) << key.toStdString();
        option->Activate();
    }
    // The one-step window over the cashier; null when none is open.
    BaseForm *oneStep() const
    {
        const Tolv_DuiLib::WindowHandle first = form->GetHWND() ? form->GetHWND() : 1;
        for (Tolv_DuiLib::WindowHandle h = first; h < first + 4096; ++h) {
            auto *window = dynamic_cast<BaseForm *>(Tolv_DuiLib::CWindowWnd::FromHandle(h));
            if (window && window->GetWindowClassName() == QLatin1String("TOLV_CHECKOUT_ONE_STEP_PAYMENT_FORM"))
                return window;
        }
        return nullptr;
    }

    // Runs the window timers by `ms` and lets the replies they asked for arrive.
    void advance(int ms)
    {
        timers.Advance(ms);
        drainUiThread();
    }
    // The order queries that reached the server.
    int orderQueries()
    {
        int count = 0;
        for (const DevServer::Request &request : server.requests())
            count += request.path.contains("/orders/") && request.path.endsWith(".json");
        return count;
    }
    // Runs the 3-second polling timers until one more order query went out (a tick is skipped
    // while the previous query's reply is on its way), then lets its reply arrive.
    void tickUntilQueried()
    {
        const int before = orderQueries();
        for (int tick = 0; tick < 3 && orderQueries() == before; ++tick) {
            advance(CCheckoutForm::kPollIntervalMs);
            pump([&] { return orderQueries() > before; });
        }
        ASSERT_GT(orderQueries(), before);
        drainUiThread();
        formtest::Drain();
    }
    bool pollArmed() const
    {
        return timers.IsRunning({static_cast<const Tolv_DuiLib::CWindowWnd *>(form),
                                 CCheckoutForm::kPollTimer});
    }
    // The calls the role answered on `route`, in order.
    std::vector<QJsonObject> callsTo(const QString &route)
    {
        std::vector<QJsonObject> found;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            if (call.toObject()[QStringLiteral("route")].toString() == route)
                found.push_back(call.toObject()[QStringLiteral("params")].toObject());
        }
        return found;
    }
    // Waits until the role has answered `route` `count` times and the replies reached the window.
    bool waitCalls(const QString &route, std::size_t count)
    {
        return pump([&] { return callsTo(route).size() >= count; }) && (drainUiThread(), true);
    }
    // The analytics events of `key` that reached the game, as their JSON objects.
    std::vector<QJsonObject> events(const std::string &key)
    {
        drainUiThread();
        std::vector<QJsonObject> found;
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments.at(0) == key)
                found.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments.at(1))).object());
        }
        return found;
    }
    QStringList pageViews()
    {
        QStringList names;
        for (const QJsonObject &event : events("page"))
            names.append(event[QStringLiteral("page_name")].toString());
        return names;
    }


    formtest::ScopedEmbeddedSkin skin;
    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
    CCheckoutForm *form = nullptr;
};
