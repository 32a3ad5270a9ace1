// Notifications: the pump's lookup, option groups, links of the markup, and control timers.
#include "KitTestSupport.h"

#include "container.h"
#include "controls.h"
#include "dialog_builder.h"
#include "markup.h"
#include "notify_pump.h"
#include "paint_manager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tolv_DuiLib;

namespace {

// Stands for one page inside a form. It writes to the log of the form it is registered with, so a
// single list shows which of the two pumps answered, and `log` must be set before a message
// arrives.
class Page : public CNotifyPump
{
public:
    QStringList *log = nullptr;
    void OnPageClick(TNotifyUI &msg) { log->append("page:" + msg.pSender->GetName()); }
    static const NotifyTable kNotifyTable;

protected:
    const NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
};
// A row pairs a type and a control name with a handler. The end row closes the array, which
// carries no length.
const NotifyRow kPageRows[]
    = {NotifyRowOf<Page>("click", "page_ok", &Page::OnPageClick), kNotifyEndRow};
// The first member links to the base class's table, and the lookup goes there when its own rows do
// not match.
const NotifyTable Page::kNotifyTable{&CNotifyPump::kNotifyTable, kPageRows};

class Form : public CNotifyPump
{
public:
    QStringList log;
    void OnAnyFirst(TNotifyUI &) { log.append("any-first"); }
    void OnOk(TNotifyUI &) { log.append("ok"); }
    void OnAnyLast(TNotifyUI &) { log.append("any-last"); }
    void OnTimer(TNotifyUI &) { log.append("base-timer"); }
    static const NotifyTable kNotifyTable;

protected:
    const NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
};
// The order of the rows is part of the test. Two rows with an empty name surround the one for
// "ok": a click on "ok" must find the named row although an any-control row comes first, and a
// click on another button must reach the second any-control row, not the first.
const NotifyRow kFormRows[] = {NotifyRowOf<Form>("click", "", &Form::OnAnyFirst),
                               NotifyRowOf<Form>("click", "ok", &Form::OnOk),
                               NotifyRowOf<Form>("click", "", &Form::OnAnyLast),
                               NotifyRowOf<Form>("timer", "", &Form::OnTimer), kNotifyEndRow};
const NotifyTable Form::kNotifyTable{&CNotifyPump::kNotifyTable, kFormRows};

class DerivedForm : public Form
{
public:
    void OnLink(TNotifyUI &) { log.append("link"); }
    static const NotifyTable kNotifyTable;

protected:
    const NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
};
// The click row for "ok" uses OnLink on purpose: "link" in the log proves that this table
// answered, while "ok" would mean that the base table did.
const NotifyRow kDerivedRows[]
    = {NotifyRowOf<DerivedForm>("link", "", &DerivedForm::OnLink),
       NotifyRowOf<DerivedForm>("click", "ok", &DerivedForm::OnLink), kNotifyEndRow};
const NotifyTable DerivedForm::kNotifyTable{&Form::kNotifyTable, kDerivedRows};

// Keeps the paint manager together with the root it was given. It lives on the heap because the
// builder receives the manager's address, which must not change while the controls exist.
struct Tree
{
    CPaintManagerUI pm;
    CControlUI *root = nullptr;
};

// Takes layout markup without a <Window> element and makes a tree that can be searched and clicked
// without any real window. The markup has to be valid, since the root is used unchecked.
std::unique_ptr<Tree> Build(const QByteArray &xml, QSize size = {300, 200})
{
    auto tree = std::make_unique<Tree>();
    CDialogBuilder builder;
    tree->root = builder.CreateFromXml(xml, nullptr, &tree->pm);
    tree->pm.AttachDialog(tree->root);
    // Gives the controls their rectangles, which the link test scans through GetPos().
    tree->root->SetPos(QRect(QPoint(0, 0), size));
    return tree;
}

// Keeps two parallel lists, one entry in each per notification, so a test that clears one and goes
// on to compare indexes must clear the other too.
class Recorder : public INotifyUI
{
public:
    void Notify(TNotifyUI &msg) override
    {
        log.append(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : QString()));
        wparams.push_back(msg.wParam);
    }
    QStringList log;
    std::vector<WPARAM> wparams;
};

} // namespace

TEST(NotifyPump, LooksUpPagesThenNamedRowsThenTheLastAnyControlRow)
{
    // "page1" is registered by the loop below and "unregistered" is not, so "orphan" covers a
    // virtual window name that has no pump behind it.
    const auto tree = Build(
        "<VerticalLayout name=\"root\"><Button name=\"ok\"/><Button name=\"other\"/>"
        "<VerticalLayout virtualwnd=\"page1\"><Button name=\"page_ok\"/><Button "
        "name=\"page_other\"/>"
        "</VerticalLayout><VerticalLayout virtualwnd=\"unregistered\"><Button name=\"orphan\"/>"
        "</VerticalLayout></VerticalLayout>");
    const struct
    {
        const char *type;
        const char *control;
        bool derived;
        const char *expected; // empty: unhandled
    } cases[] = {
        {"click", "ok", false, "ok"},
        {"click", "other", false, "any-last"},
        {"click", "page_ok", false, "page:page_ok"},
        {"click", "page_other", false, "any-last"}, // the page has no row: the form's table
        {"click", "orphan", false, "any-last"},
        {"timer", "ok", false, "base-timer"},
        {"selectchanged", "ok", false, ""},
        {"link", "ok", true, "link"},
        {"click", "ok", true, "link"},        // the class's own table wins over its base
        {"click", "other", true, "any-last"}, // found in the base table
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.control + (c.derived ? " derived" : ""));
        // A new form and page for each case keep the log down to what this one message caused.
        std::unique_ptr<Form> form
            = c.derived ? std::make_unique<DerivedForm>() : std::make_unique<Form>();
        Page page;
        page.log = &form->log;
        ASSERT_TRUE(form->AddVirtualWnd("page1", &page));
        TNotifyUI msg;
        msg.sType = QString::fromLatin1(c.type);
        msg.pSender = tree->pm.FindControl(QString::fromLatin1(c.control));
        // The message is built by hand, so the name of the page around the sender has to be filled
        // in here. For "page_ok" it is "page1", which leads the pump to the page's table before
        // the form's.
        msg.sVirtualWnd = msg.pSender->GetOwnerVirtualWnd();
        const bool handled = form->NotifyPump(msg);
        // An empty expectation stands for two things at once: the pump returns false and no
        // handler has run.
        EXPECT_EQ(handled, *c.expected != '\0');
        EXPECT_EQ(form->log,
                  *c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{});
    }
}

TEST(Notifications, NotifiersHearInOrderAfterTheSendersDelegates)
{
    const auto tree = Build("<VerticalLayout name=\"root\"><Button name=\"b\"/></VerticalLayout>");
    QStringList order;
    Recorder first;
    Recorder second;
    ASSERT_TRUE(tree->pm.AddNotifier(&first));
    ASSERT_TRUE(tree->pm.AddNotifier(&second));
    // Adding the same notifier twice is refused, otherwise each click would be logged twice in
    // `first`.
    EXPECT_FALSE(tree->pm.AddNotifier(&first));
    CControlUI *button = tree->pm.FindControl("b");
    // The delegate's result decides whether the notifiers hear the event. On the first click
    // `first.log` is still empty, so it returns true and both record "click:b". On the second the
    // log has an entry, it returns false, and neither list grows.
    button->OnNotify += [&first](void *) {
        return first.log.isEmpty();
    }; // swallows after the first
    static_cast<CButtonUI *>(button)->Activate();
    static_cast<CButtonUI *>(button)->Activate();
    EXPECT_EQ(first.log, QStringList({"click:b"}));
    EXPECT_EQ(second.log, QStringList({"click:b"}));
}

TEST(Notifications, OptionGroupsAreExclusiveAcrossContainers)
{
    // o1 and o2 share group "g" but sit in different layouts, so exclusion must work across the
    // whole tree and not just among siblings. "h" is selected in another group and must stay so.
    const auto tree = Build("<VerticalLayout name=\"root\">"
                            "<HorizontalLayout><Option name=\"o1\" group=\"g\" selected=\"true\"/>"
                            "<Option name=\"free\"/></HorizontalLayout>"
                            "<HorizontalLayout><Option name=\"o2\" group=\"g\"/><Option name=\"h\" "
                            "group=\"other\" selected=\"true\"/>"
                            "</HorizontalLayout></VerticalLayout>");
    Recorder recorder;
    tree->pm.AddNotifier(&recorder);
    auto *o1 = static_cast<COptionUI *>(tree->pm.FindControl("o1"));
    auto *o2 = static_cast<COptionUI *>(tree->pm.FindControl("o2"));
    auto *h = static_cast<COptionUI *>(tree->pm.FindControl("h"));
    auto *free = static_cast<COptionUI *>(tree->pm.FindControl("free"));
    ASSERT_TRUE(o1->IsSelected());

    o2->Activate();
    // The click is reported first, then the option that lost the selection, then the one that
    // gained it.
    EXPECT_EQ(recorder.log, QStringList({"click:o2", "selectchanged:o1", "selectchanged:o2"}));
    EXPECT_FALSE(o1->IsSelected());
    EXPECT_TRUE(o2->IsSelected());
    EXPECT_TRUE(h->IsSelected());

    recorder.log.clear();
    // The second click is still reported, but with no change of selection there is no
    // "selectchanged".
    o2->Activate(); // a grouped option stays selected
    EXPECT_EQ(recorder.log, QStringList({"click:o2"}));
    free->Activate();
    free->Activate(); // an option without group toggles
    EXPECT_FALSE(free->IsSelected());
    // One notification for switching on and one for switching off, which leaves the option
    // unselected.
    EXPECT_EQ(recorder.log.count("selectchanged:free"), 2);
}

TEST(Markup, TwoLinksReportTheirIndexAndTarget)
{
    // After the XML entities are resolved, the text has one link as <a first> and one as {a
    // second}, with <n> putting the second on a new line. Both notations must feed the same
    // numbering.
    const auto tree
        = Build("<VerticalLayout name=\"root\"><Text name=\"t\" height=\"60\" "
                "text=\"see &lt;a first&gt;one&lt;/a&gt; and&lt;n&gt;{a second}two{/a}\"/>"
                "</VerticalLayout>");
    Recorder recorder;
    tree->pm.AddNotifier(&recorder);
    auto *text = static_cast<CTextUI *>(tree->pm.FindControl("t"));
    ASSERT_EQ(text->GetLinkCount(), 2);
    EXPECT_EQ(text->GetLinkContent(0), "first");
    EXPECT_EQ(text->GetLinkContent(1), "second");
    // Index 2 is one past the last link and gives an empty string.
    EXPECT_EQ(text->GetLinkContent(2), "");

    // Click where each link lies, as the window would.
    for (int wanted : {0, 1}) {
        SCOPED_TRACE(wanted);
        // A negative x means "not found yet". It also ends the outer loop, since the break below
        // leaves just the inner one.
        QPoint at(-1, -1);
        for (int y = text->GetPos().top(); y < text->GetPos().bottom() && at.x() < 0; ++y) {
            for (int x = text->GetPos().left(); x < text->GetPos().right(); ++x) {
                if (text->LinkAt({x, y}) == wanted) {
                    at = {x, y};
                    break;
                }
            }
        }
        // Without this check a link that was never laid out would be clicked at (-1, -1).
        ASSERT_GE(at.x(), 0);
        recorder.log.clear();
        recorder.wparams.clear();
        LRESULT result = 0;
        // A link needs both the press and the release at the same point, so the two messages are
        // sent as a pair.
        tree->pm.MessageHandler(WM_LBUTTONDOWN, 1, MakePointParam(at), result);
        tree->pm.MessageHandler(WM_LBUTTONUP, 0, MakePointParam(at), result);
        // Counting "link:t" instead of comparing the whole log leaves room for other notifications
        // of the same click.
        ASSERT_EQ(recorder.log.count("link:t"), 1) << recorder.log.join(",").toStdString();
        // The wparam carries the link's index, and the link must be the last notification of the
        // click for back() to read it.
        EXPECT_EQ(recorder.wparams.back(), WPARAM(wanted));
    }
}

TEST(Markup, TagsAndTheBraceFormBecomeStyledText)
{
    // Both callbacks turn an index in the markup into a style. Colour 2 is the one valid colour,
    // any other index gives an invalid QColor, and font n is 10 + n pixels high, so "{f 2}" has to
    // appear as 12px.
    MarkupStyle style;
    style.color = [](int index) {
        return index == 2 ? QColor(0x12, 0x34, 0x56) : QColor();
    };
    style.font = [](int index) {
        QFont font("Sans");
        font.setPixelSize(10 + index);
        return font;
    };
    // Each case checks fragments of the HTML and the whole plain text. {a} without a target still
    // becomes a link with its index 0 as href, <n> is "<br/>" in one and a line feed in the other,
    // and signs that form no tag are kept as text and escaped in the HTML alone.
    const struct
    {
        const char *name;
        QString text;
        QStringList htmlParts;
        QString plain;
    } cases[] = {
        {"brace",
         "{f 2}{c 2}{a}{u}x{/u}{/a}{/c}{/f}",
         {"font-size:12px", "color:#123456", "<a href=\"0\"", "<u>x</u>"},
         "x"},
        {"tags",
         "<b>B</b><c #FF0000>R</c><n>line",
         {"<b>B</b>", "color:#ff0000", "<br/>"},
         "BR\nline"},
        {"escaped", "a < b & c > d", {"a &lt; b &amp; c &gt; d"}, "a < b & c > d"},
        {"outside-936",
         QString::fromUtf8("name \xF0\x9F\x98\x80 <b>\xE2\x82\xAC</b>"),
         {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("<b>\xE2\x82\xAC</b>")},
         QString::fromUtf8("name \xF0\x9F\x98\x80 \xE2\x82\xAC")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MarkupResult result = ParseMarkup(c.text, style);
        for (const QString &part : c.htmlParts)
            EXPECT_TRUE(result.html.contains(part)) << result.html.toStdString();
        EXPECT_EQ(result.plainText, c.plain);
    }
}

TEST(Timers, ControlTimersTickThroughDoEventAndRaiseTimer)
{
    // Declared before the tree, so it is installed ahead of the first SetTimer and outlives the
    // controls whose timers it holds.
    kittest::ScopedManualTimers timers;
    const auto tree
        = Build("<VerticalLayout name=\"root\"><Control name=\"fast\"/><Control name=\"slow\"/>"
                "</VerticalLayout>");
    Recorder recorder;
    tree->pm.AddNotifier(&recorder);
    CControlUI *fast = tree->pm.FindControl("fast");
    CControlUI *slow = tree->pm.FindControl("slow");
    ASSERT_TRUE(fast->SetTimer(7, 0)); // below the minimum: 10 ms
    ASSERT_TRUE(slow->SetTimer(8, 25));
    // A timer is known by its owner and id together, so two controls may use the same id.
    EXPECT_EQ(timers.ElapseOf({fast, 7}), kMinimumElapseMs);

    timers.Advance(9);
    EXPECT_TRUE(recorder.log.isEmpty());
    // The clock goes from 9 to 30. The fast timer is due at 10, 20 and 30 and the slow one at 25,
    // so ticks must come in order of time and not grouped by timer.
    timers.Advance(21); // 10, 20, 25, 30
    EXPECT_EQ(recorder.log, QStringList({"timer:fast", "timer:fast", "timer:slow", "timer:fast"}));
    EXPECT_EQ(recorder.wparams, std::vector<WPARAM>({7, 7, 8, 7}));

    ASSERT_TRUE(fast->KillTimer(7));
    // A second kill finds nothing and returns false.
    EXPECT_FALSE(fast->KillTimer(7));
    recorder.log.clear();
    // From 30 to 80 the slow timer is due at 50 and 75, and the killed one stays silent.
    timers.Advance(50);
    EXPECT_EQ(recorder.log, QStringList({"timer:slow", "timer:slow"}));
    // A control's timers end with it.
    static_cast<CContainerUI *>(tree->root)->Remove(slow);
    // After the removal `slow` serves only as a key to look up and must not be dereferenced.
    EXPECT_FALSE(timers.IsRunning({slow, 8}));
}
