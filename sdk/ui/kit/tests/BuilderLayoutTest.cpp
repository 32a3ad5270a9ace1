// Building control trees from skin XML, and laying them out at 100 % and 125 %.
#include "KitTestSupport.h"

#include "container.h"
#include "controls.h"
#include "dialog_builder.h"
#include "paint_manager.h"
#include "skin_source.h"
#include "text_translator.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace Tolv_DuiLib;
using kittest::ScopedSkin;

namespace {

// Records every tag it is asked about; makes a label for "Custom" and nothing else.
class RecordingCallback : public IDialogBuilderCallback
{
public:
    CControlUI *CreateControl(const QString &tag) override
    {
        asked.append(tag);
        return tag == QLatin1String("Custom") ? new CLabelUI : nullptr;
    }
    QStringList asked;
};

struct Built
{
    CPaintManagerUI pm;
    CControlUI *root = nullptr;
    QRect Pos(const char *name) const
    {
        CControlUI *control = pm.FindControl(QString::fromLatin1(name));
        return control ? control->GetPos() : QRect(-1, -1, -1, -1);
    }
};

std::unique_ptr<Built> Build(const QByteArray &xml, int dpi, QSize size)
{
    auto built = std::make_unique<Built>();
    built->pm.SetDPI(dpi);
    CDialogBuilder builder;
    built->root = builder.CreateFromXml(xml, nullptr, &built->pm);
    if (built->root) {
        built->pm.AttachDialog(built->root);
        built->root->SetPos(QRect(QPoint(0, 0), size));
    }
    return built;
}

} // namespace

TEST(DialogBuilder, MissingOrBrokenFilesGiveNullRoots)
{
    const ScopedSkin skin(
        {{"layout/broken.xml", "<Window><VerticalLayout><Button></Window>"},
         {"layout/empty.xml", "<Window></Window>"},
         {"layout/badinclude.xml", "<Window><VerticalLayout><Include "
                                   "source=\"layout/none.xml\"/></VerticalLayout></Window>"}});
    for (const char *file :
         {"layout/none.xml", "layout/broken.xml", "layout/empty.xml", "layout/badinclude.xml"}) {
        SCOPED_TRACE(file);
        CPaintManagerUI pm;
        CDialogBuilder builder;
        EXPECT_EQ(builder.Create(QString::fromLatin1(file), nullptr, &pm), nullptr);
    }
}

TEST(DialogBuilder, AsksTheCallbackFirstForEveryTagAndSkipsUnknownTags)
{
    const QByteArray xml = "<Window size=\"320,240\" caption=\"0,0,0,30\">"
                           "<Font id=\"0\" name=\"Sans\" size=\"14\" default=\"true\"/>"
                           "<Default name=\"Button\" value=\"textcolor=&quot;#FF112233&quot;\"/>"
                           "<VerticalLayout name=\"root\">"
                           "<Button name=\"b\"/><Custom name=\"c\"/>"
                           "<Mystery name=\"m\"><Button name=\"hidden\"/></Mystery>"
                           "<Label name=\"l\"/>"
                           "</VerticalLayout></Window>";
    CPaintManagerUI pm;
    RecordingCallback callback;
    CDialogBuilder builder;
    CControlUI *root = builder.CreateFromXml(xml, &callback, &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);

    EXPECT_EQ(callback.asked,
              QStringList({"VerticalLayout", "Button", "Custom", "Mystery", "Label"}));
    EXPECT_EQ(root->GetClass(), "VerticalLayoutUI");
    EXPECT_EQ(static_cast<CContainerUI *>(root)->GetCount(), 3);
    ASSERT_NE(pm.FindControl("c"), nullptr);
    EXPECT_EQ(pm.FindControl("c")->GetClass(), "LabelUI");
    EXPECT_EQ(pm.FindControl("m"), nullptr);
    EXPECT_EQ(pm.FindControl("hidden"), nullptr);
    EXPECT_EQ(static_cast<CButtonUI *>(pm.FindControl("b"))->GetTextColor(), 0xFF112233u);
    EXPECT_EQ(pm.GetInitSize(), QSize(320, 240));
    EXPECT_EQ(pm.GetCaptionRect().height(), 30);
    EXPECT_EQ(pm.GetDefaultFont().pixelSize(), 14);
}

// The WebBrowser tag is a standard one whose control the web views above the kit install.
TEST(DialogBuilder, WebBrowserIsMadeByTheInstalledMakerOnly)
{
    const QByteArray xml = "<Window><VerticalLayout><WebBrowser name=\"web\"/>"
                           "<Label name=\"after\"/></VerticalLayout></Window>";
    const auto build = [&xml](CPaintManagerUI &pm) {
        CDialogBuilder builder;
        CControlUI *root = builder.CreateFromXml(xml, nullptr, &pm);
        if (root)
            pm.AttachDialog(root);
        return root;
    };
    {
        CPaintManagerUI pm;
        ASSERT_NE(build(pm), nullptr);
        EXPECT_EQ(pm.FindControl("web"), nullptr) << "nothing without a maker";
        EXPECT_NE(pm.FindControl("after"), nullptr);
    }
    CDialogBuilder::SetWebBrowserFactory([]() -> CControlUI * { return new CTextUI; });
    {
        CPaintManagerUI pm;
        ASSERT_NE(build(pm), nullptr);
        ASSERT_NE(pm.FindControl("web"), nullptr);
        EXPECT_EQ(pm.FindControl("web")->GetClass(), "TextUI");
    }
    CDialogBuilder::SetWebBrowserFactory(nullptr);
}

TEST(DialogBuilder, ReadsTheSkinFromAFolderOrAZipWithBackslashNames)
{
    const kittest::SkinFiles files = {
        {"layout/main.xml", "<Window><VerticalLayout name=\"root\">"
                            "<Include source=\"layout\\item.xml\"/></VerticalLayout></Window>"},
        {"layout/item.xml", "<Button name=\"from_include\" bkimage=\"img\\dot.png\"/>"},
        {"img/dot.png", kittest::PngBytes(QSize(16, 8), Qt::red)},
        {"values/colors.xml", "<Values><Color id=\"2\" value=\"#FF00FF00\"/>"
                              "<Font id=\"3\" name=\"Sans\" size=\"20\" bold=\"true\"/></Values>"},
    };
    for (const auto kind : {ScopedSkin::Folder, ScopedSkin::Zip}) {
        SCOPED_TRACE(kind == ScopedSkin::Folder ? "folder" : "zip");
        const ScopedSkin skin(files, kind);
        CPaintManagerUI pm;
        CDialogBuilder builder;
        CControlUI *root = builder.Create("layout\\main.xml", nullptr, &pm);
        ASSERT_NE(root, nullptr);
        pm.AttachDialog(root);
        ASSERT_NE(pm.FindControl("from_include"), nullptr);
        EXPECT_EQ(pm.GetImageSize("img/dot.png"), QSize(16, 8));
        ASSERT_TRUE(pm.LoadValues("values\\colors.xml"));
        EXPECT_EQ(pm.GetColor(2), QColor(0, 255, 0));
        EXPECT_FALSE(pm.GetColor(3).isValid());
        EXPECT_EQ(pm.GetFont(3).pixelSize(), 20);
        EXPECT_TRUE(pm.GetFont(3).bold());
        EXPECT_FALSE(SkinSource::Current().Read("../outside.xml").has_value());
    }
}

TEST(Layout, NestedLayoutsMatchHandComputedRectangles)
{
    const QByteArray column
        = "<VerticalLayout name=\"root\" inset=\"10,10,10,10\" childpadding=\"5\">"
          "<Control name=\"a\" height=\"40\"/><Control name=\"b\"/>"
          "<Control name=\"c\" height=\"30\" width=\"100\" padding=\"5,5,5,5\"/>"
          "<Control name=\"d\"/></VerticalLayout>";
    const QByteArray row
        = "<VerticalLayout name=\"root\"><HorizontalLayout name=\"row\" height=\"50\">"
          "<Control name=\"x\" width=\"60\"/><Control name=\"y\"/>"
          "<Control name=\"z\" width=\"40\" padding=\"10,0,0,0\"/></HorizontalLayout>"
          "<Control name=\"centred\" float=\"true\" floatpercent=\"0.5,0.5,0.5,0.5\" "
          "pos=\"-20,-20,20,20\"/>"
          "</VerticalLayout>";
    const QByteArray tiles
        = "<TileLayout name=\"root\" columns=\"3\" childpadding=\"10\">"
          "<Control name=\"t0\" height=\"40\"/><Control name=\"t1\" height=\"40\"/>"
          "<Control name=\"t2\" height=\"40\"/><Control name=\"t3\" height=\"40\"/>"
          "<Control name=\"t4\" height=\"40\"/></TileLayout>";
    struct Case
    {
        const char *name;
        const QByteArray *xml;
        int dpi;
        QSize size;
        std::vector<std::pair<const char *, QRect>> expected;
    } cases[] = {
        {"column-100",
         &column,
         96,
         {200, 300},
         {{"a", {10, 10, 180, 40}},
          {"b", {10, 55, 180, 92}},
          {"c", {15, 157, 100, 30}},
          {"d", {10, 197, 180, 93}}}},
        {"column-125",
         &column,
         120,
         {200, 300},
         {{"a", {12, 12, 176, 50}},
          {"b", {12, 68, 176, 79}},
          {"c", {18, 159, 125, 37}},
          {"d", {12, 208, 176, 80}}}},
        {"row-100",
         &row,
         96,
         {300, 100},
         {{"x", {0, 0, 60, 50}},
          {"y", {60, 0, 190, 50}},
          {"z", {260, 0, 40, 50}},
          {"centred", {130, 30, 40, 40}}}},
        {"row-125",
         &row,
         120,
         {300, 100},
         {{"x", {0, 0, 75, 62}},
          {"y", {75, 0, 163, 62}},
          {"z", {250, 0, 50, 62}},
          {"centred", {125, 25, 50, 50}}}},
        {"tiles",
         &tiles,
         96,
         {320, 200},
         {{"t0", {0, 0, 100, 40}},
          {"t2", {220, 0, 100, 40}},
          {"t3", {0, 50, 100, 40}},
          {"t4", {110, 50, 100, 40}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = Build(*c.xml, c.dpi, c.size);
        ASSERT_NE(built->root, nullptr);
        for (const auto &expected : c.expected) {
            SCOPED_TRACE(expected.first);
            EXPECT_EQ(built->Pos(expected.first), expected.second);
        }
    }
}

TEST(Layout, TileColumnsChangeAtRunTime)
{
    const auto built
        = Build("<TileLayout name=\"root\" columns=\"3\" childpadding=\"10\">"
                "<Control name=\"t0\" height=\"40\"/><Control name=\"t1\" height=\"40\"/>"
                "<Control name=\"t2\" height=\"40\"/></TileLayout>",
                96, {320, 200});
    auto *tile = static_cast<CTileLayoutUI *>(built->root);
    tile->SetColumns(2);
    EXPECT_EQ(built->Pos("t1"), QRect(165, 0, 155, 40));
    EXPECT_EQ(built->Pos("t2"), QRect(0, 50, 155, 40));
    tile->SetColumns(0); // at least one column
    EXPECT_EQ(tile->GetColumns(), 1);
    EXPECT_EQ(built->Pos("t2"), QRect(0, 100, 320, 40));
}

TEST(Layout, AFloatingControlWithoutSizeTakesItsImageSize)
{
    const ScopedSkin skin({{"img/dot.png", kittest::PngBytes(QSize(16, 8), Qt::blue)}});
    for (const auto &c :
         {std::make_pair(96, QRect(10, 10, 16, 8)), std::make_pair(120, QRect(12, 12, 20, 10))}) {
        SCOPED_TRACE(c.first);
        const auto built = Build(
            "<Container name=\"root\"><Control name=\"icon\" float=\"true\" pos=\"10,10,0,0\"/>"
            "</Container>",
            c.first, {100, 100});
        built->pm.FindControl("icon")->SetBkImage("img/dot.png");
        built->root->SetPos(QRect(0, 0, 100, 100));
        EXPECT_EQ(built->Pos("icon"), c.second);
    }
}

TEST(Layout, TextEstimatesItsHeightAtAWidthAndMaxHeightCaps)
{
    const auto built
        = Build("<VerticalLayout name=\"root\"><Text name=\"t\" text=\"one two three four five six "
                "seven eight nine ten\"/><Control name=\"rest\"/>"
                "<Control name=\"capped\" height=\"500\" maxheight=\"20\"/></VerticalLayout>",
                96, {60, 400});
    auto *text = static_cast<CTextUI *>(built->pm.FindControl("t"));
    const int narrow = text->EstimateSize(QSize(60, 9999)).height();
    const int wide = text->EstimateSize(QSize(9999, 9999)).height();
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(built->Pos("t").height(), narrow);
    EXPECT_EQ(built->Pos("capped").height(), 20);
}

TEST(PaintManager, FindsControlsByNameByPointAndInsideAContainer)
{
    const auto built
        = Build("<VerticalLayout name=\"root\"><HorizontalLayout name=\"left\" height=\"50\">"
                "<Button name=\"b1\"/><Button name=\"dup\"/></HorizontalLayout>"
                "<HorizontalLayout name=\"right\"><Button name=\"dup\"/></HorizontalLayout>"
                "<Control name=\"over\" float=\"true\" pos=\"0,0,20,20\"/></VerticalLayout>",
                96, {200, 100});
    CPaintManagerUI &pm = built->pm;
    CControlUI *right = pm.FindControl("right");
    EXPECT_EQ(pm.FindSubControlByName(right, "dup")->GetParent(), right);
    EXPECT_EQ(pm.FindControl("dup")->GetParent(), pm.FindControl("left"));
    EXPECT_EQ(pm.FindSubControlByClass(built->root, "buttonui", 2),
              pm.FindSubControlByName(right, "dup"));
    // The floating control lies on top of b1; below it b1 is hit; the free area hits the layout.
    EXPECT_EQ(pm.FindSubControlByPoint(built->root, {5, 5}), pm.FindControl("over"));
    EXPECT_EQ(pm.FindSubControlByPoint(built->root, {30, 30}), pm.FindControl("b1"));
    EXPECT_EQ(pm.FindSubControlByPoint(built->root, {150, 75})->GetName(), "dup");
    pm.FindControl("b1")->SetVisible(false);
    built->root->SetPos(QRect(0, 0, 200, 100));
    EXPECT_EQ(pm.FindSubControlByPoint(built->root, {30, 30})->GetName(), "dup");
}

TEST(PaintManager, ADetachedSubtreeLeavesNoFocusBehind)
{
    const auto built = Build("<VerticalLayout><HorizontalLayout name=\"row\"><Button "
                             "name=\"inner\"/></HorizontalLayout><Button name=\"outer\"/>"
                             "</VerticalLayout>",
                             96, {200, 100});
    CPaintManagerUI &pm = built->pm;
    CControlUI *row = pm.FindControl("row");
    pm.SetFocus(pm.FindControl("inner"));
    ASSERT_EQ(pm.GetFocus(), pm.FindControl("inner"));
    ASSERT_TRUE(static_cast<CContainerUI *>(built->root)->Remove(row, true));
    EXPECT_EQ(pm.GetFocus(), nullptr);
    EXPECT_EQ(row->GetManager(), nullptr);
    delete row;
}

TEST(PaintManager, DpiIsKeptAsARoundedPercentageAndReadBack)
{
    const struct
    {
        int dpi;
        int scale;
        int readBack;
    } cases[] = {{96, 100, 96},   {120, 125, 120}, {144, 150, 144},
                 {168, 175, 168}, {192, 200, 192}, {100, 104, 99}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dpi);
        CPaintManagerUI pm;
        pm.SetDPI(c.dpi);
        EXPECT_EQ(pm.GetScale(), c.scale);
        EXPECT_EQ(pm.GetDPI(), c.readBack);
    }
}

TEST(PaintManager, ImageTableDecodesReplacesAndReportsFailure)
{
    CPaintManagerUI pm;
    EXPECT_FALSE(pm.AddImage("", kittest::PngBytes(QSize(2, 2), Qt::red)));
    EXPECT_FALSE(pm.AddImage("net", QByteArray("not an image")));
    EXPECT_EQ(pm.GetImage("net"), nullptr);
    ASSERT_TRUE(pm.AddImage("net", kittest::PngBytes(QSize(4, 3), Qt::red)));
    ASSERT_TRUE(pm.AddImage("net", kittest::PngBytes(QSize(7, 5), Qt::green)));
    ASSERT_NE(pm.GetImage("net"), nullptr);
    EXPECT_EQ(pm.GetImage("net")->size(), QSize(7, 5));
    EXPECT_EQ(pm.GetImageSize("file='net' source='0,0,3,2'"), QSize(3, 2));

    // A nine-patch frame keeps its corners; nearest-neighbour scaling keeps hard edges.
    QImage frame(3, 3, QImage::Format_ARGB32);
    frame.fill(Qt::blue);
    frame.setPixelColor(1, 1, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    ASSERT_TRUE(pm.AddImage("frame", bytes));
    QImage canvas(30, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        ASSERT_TRUE(pm.DrawImage(painter, canvas.rect(),
                                 "file='frame' corner='1,1,1,1' interpolation='NearestNeighbor'"));
    }
    EXPECT_EQ(canvas.pixelColor(0, 15), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_FALSE(pm.DrawImage(*std::make_unique<QPainter>(&canvas), canvas.rect(), "missing.png"));
}

TEST(Layout, TabsShowOneChildAndScrollingShiftsTheChildren)
{
    const auto built = Build(
        "<VerticalLayout name=\"root\"><TabLayout name=\"tabs\" height=\"50\">"
        "<VerticalLayout name=\"p0\"><HorizontalLayout><Button name=\"deep\"/></HorizontalLayout>"
        "</VerticalLayout><Control name=\"p1\"/></TabLayout>"
        "<VerticalLayout name=\"list\" vscrollbar=\"true\">"
        "<Control name=\"r0\" height=\"40\"/><Control name=\"r1\" height=\"40\"/>"
        "<Control name=\"r2\" height=\"40\"/></VerticalLayout></VerticalLayout>",
        96, {100, 150});
    auto *tabs = static_cast<CTabLayoutUI *>(built->pm.FindControl("tabs"));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(built->pm.FindControl("p0")->IsVisible());
    EXPECT_FALSE(built->pm.FindControl("p1")->IsVisible());
    ASSERT_TRUE(tabs->SelectItem(1));
    built->root->SetPos(QRect(0, 0, 100, 150));
    EXPECT_FALSE(built->pm.FindControl("p0")->IsVisible());
    EXPECT_EQ(built->Pos("p1"), QRect(0, 0, 100, 50));
    EXPECT_FALSE(built->pm.FindControl("deep")->IsVisible()); // hidden with its page
    ASSERT_TRUE(tabs->SelectItem(0));
    EXPECT_TRUE(built->pm.FindControl("deep")->IsVisible());

    auto *list = static_cast<CContainerUI *>(built->pm.FindControl("list"));
    EXPECT_EQ(list->GetScrollRange(), 20); // 120 of rows in 100
    list->SetScrollPos(15);
    EXPECT_EQ(built->Pos("r0"), QRect(0, 35, 100, 40));
    list->SetScrollPos(99);
    EXPECT_EQ(list->GetScrollPos(), 20);
}

TEST(Layout, TextIdsAreTranslatedOnceATranslatorIsSet)
{
    class Translator : public ITextTranslator
    {
    public:
        bool SetLanguage(const std::u16string &) override { return true; }
        void AddText(const std::u16string &, const std::u16string &,
                     const std::u16string &) override
        {}
        std::u16string Translate(const std::u16string &id, bool fromKit) override
        {
            return fromKit ? u"[" + id + u"]" : id;
        }
    } translator, second;
    CPaintManagerUI pm;
    ASSERT_TRUE(pm.SetTextTranslator(&translator));
    EXPECT_FALSE(pm.SetTextTranslator(&second));
    EXPECT_EQ(pm.GetTextTranslator(), &translator);
    CDialogBuilder builder;
    CControlUI *root = builder.CreateFromXml(
        "<VerticalLayout><Label name=\"l\" textid=\"greeting\"/></VerticalLayout>", nullptr, &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);
    EXPECT_EQ(pm.FindControl("l")->GetText(), "[greeting]");
}
