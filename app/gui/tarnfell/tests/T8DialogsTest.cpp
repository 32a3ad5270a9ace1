// The T8 dialogs: what each answer reports to the edition's pipeline, the buttons and sizes, the
// web dialogs over the title's site, the logos, and the texts of a language without them.
#include "TarnfellTest.h"

#include "T8ConfirmDialog.h"
#include "T8GeneralDialog.h"
#include "T8LogoWidget.h"
#include "T8TipDialogs.h"
#include "T8WebDialogs.h"

#include "ControlStyle.h"
#include "DevServer.h"
#include "K204Model.h"
#include "QCefView.h"
#include "SaveShot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Makes the T8 dialogs, answers them or clicks their boxes, and compares the signals, texts,
// geometry and pixels that follow. The fixture adds two helpers for the web dialogs: one puts a
// page on the dev server, the other shows a dialog and waits for its pages. They go in a fixed
// order: script the pages, make the dialog, then wait for it. The set of open failure types and
// the chosen language outlive a single dialog, so the tests that change them put them back at
// their end.
class T8DialogsTest : public TarnfellTest
{
protected:
    // The title site's page at `path`: a heading on a page of one colour.
    void scriptPage(const QByteArray &path, const char *heading, const char *colour)
    {
        // Heading and colour are pasted into the markup unescaped, so callers pass plain text and
        // a CSS colour.
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        reply.body = QByteArray("<html><body style='margin:0;background:") + colour
                     + "'><h1 style='color:white;font-family:sans-serif;margin:24px'>" + heading
                     + "</h1></body></html>";
        server->script("GET", path, reply);
    }

    // Waits until every web view of the dialog, made just before, has loaded its page.
    static bool pagesLoaded(T8WebDialogBase &dialog)
    {
        // QSignalSpy can be neither copied nor moved, so the vector holds pointers to the spies. A
        // spy counts just what is emitted after its construction: a page that ended loading
        // earlier would be missed, and the wait would run out.
        std::vector<std::unique_ptr<QSignalSpy>> ends;
        for (QWidget *view : dialog.webViews())
            ends.push_back(std::make_unique<QSignalSpy>(qobject_cast<QCefView *>(view),
                                                        &QCefView::loadEnd));
        dialog.showWithoutAnimation();
        // Gives false when a page has not ended within kWaitMs. A dialog without web views passes
        // at once, because all_of over nothing is true; the caller therefore checks the number of
        // views first.
        return QTest::qWaitFor(
            [&] {
                return std::all_of(ends.begin(), ends.end(),
                                   [](const auto &spy) { return spy->count() > 0; });
            },
            kWaitMs);
    }
};

} // namespace

TEST_F(T8DialogsTest, EachAnswerReportsItsTypeToTheEditionsPipeline)
{
    // The interesting pair is type 4: the general dialog turns an accept into sigConfirmRepair,
    // while the confirm dialog of the same type reports sigFailureHandle(false, 4). Type -1 stands
    // for a dialog that reports nothing.
    const struct
    {
        const char *name;
        bool confirmDialog;
        int type;
        bool accept;
        int repairs;      // sigConfirmRepair
        int handled;      // sigFailureHandle
        bool cancel;      // its first argument
    } rows[] = {
        {"repair confirmation accepted", false, 4, true, 1, 0, false},
        {"repair confirmation rejected", false, 4, false, 0, 1, true},
        {"failure accepted", false, 11, true, 0, 1, false},
        {"no report", false, -1, true, 0, 0, false},
        {"confirm dialog rejected", true, 7, false, 0, 1, true},
        {"confirm dialog accepted", true, 7, true, 0, 1, false},
        {"confirm dialog of type 4", true, 4, true, 0, 1, false},
    };
    const auto mine = title(2);
    // A second edition's model listens too, to show that an answer reaches just the edition given
    // to the dialog's constructor.
    const auto other = title(0);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy repairs(mine.get(), &K204Model::sigConfirmRepair);
        QSignalSpy handled(mine.get(), &K204Model::sigFailureHandle);
        QSignalSpy elsewhere(other.get(), &K204Model::sigFailureHandle);
        // The set starts with the row's type and a bystander, 3. After a general dialog of type
        // 11, {11, 3} must have become {3}; after a confirm dialog of type 7 it must still be {7,
        // 3}.
        T8GeneralDialog::openFailureTypes() = {row.type, 3};
        // The two branches have unrelated pointer types, so one is cast to QDialog to give the
        // conditional a common type.
        QDialog *dialog = row.confirmDialog
                              ? static_cast<QDialog *>(new T8ConfirmDialog(
                                  2, "title", "text", "OK", main))
                              : new T8GeneralDialog(2, "title", "text", "Cancel", "OK", main);
        const QPointer<QDialog> watched = dialog;
        // The type travels as a dynamic property set after construction, so it has to be there
        // before the dialog is answered.
        dialog->setProperty("type", row.type);
        dialog->open();
        row.accept ? dialog->accept() : dialog->reject();
        EXPECT_EQ(repairs.count(), row.repairs);
        // An assertion, not an expectation, because at(0) below would be out of range on an empty
        // spy.
        ASSERT_EQ(handled.count(), row.handled);
        if (row.handled) {
            EXPECT_EQ(handled.at(0).at(0).toBool(), row.cancel);
            EXPECT_EQ(handled.at(0).at(1).toInt(), row.type);
        }
        EXPECT_EQ(elsewhere.count(), 0);
        // The general dialog takes its type out of the open set; the confirm dialog never.
        EXPECT_EQ(T8GeneralDialog::openFailureTypes(),
                  row.confirmDialog ? QSet<int>({row.type, 3}) : QSet<int>({3}));
        // Deferred deletes are not run by a plain sendPostedEvents() or processEvents() here, so
        // they are asked for by their event type. The QPointer turns null once the dialog is
        // really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull()) << "deleted once finished";
    }
    T8GeneralDialog::openFailureTypes().clear();
}

TEST_F(T8DialogsTest, AnEmptyButtonTextLeavesOnlyTheOtherButton)
{
    const struct
    {
        const char *cancel;
        const char *ok;
        // In the order of rowButtons, which gives the OK button before the cancel button: cancel
        // "退出" with OK "重试" is listed as 重试, 退出.
        QStringList buttons;
    } rows[] = {
        {"", "确定", {"确定"}},
        {"退出", "", {"退出"}},
        {"退出", "重试", {"重试", "退出"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.buttons.join('+').toStdString());
        T8GeneralDialog dialog(0, "错误", "text", QString::fromUtf8(row.cancel),
                               QString::fromUtf8(row.ok), main);
        QStringList texts;
        for (QPushButton *button : rowButtons(&dialog))
            texts << button->text();
        EXPECT_EQ(texts, row.buttons);
    }
    T8ConfirmDialog confirm(0, "提示", "text", "确定", main);
    // Asserted first, since first() on an empty list is undefined.
    ASSERT_EQ(rowButtons(&confirm).size(), 1);
    EXPECT_EQ(rowButtons(&confirm).first()->text(), QStringLiteral("确定"));
}

TEST_F(T8DialogsTest, TheTipDialogsHaveTheirSizesTextsAndBox)
{
    // Chosen before the dialogs are made, because their labels are compared straight after
    // construction.
    useLanguage(QStringLiteral("zh_Hans"));
    T8DownloadTipsDialog download(main);
    EXPECT_EQ(download.panel()->size(), T8DownloadTipsDialog::kSize);
    // The literal pins the value of kSize itself; the comparison above would still pass if the
    // constant changed.
    EXPECT_EQ(download.panel()->size(), QSize(480, 180));
    EXPECT_EQ(download.titleLabel()->text(), QStringLiteral("下载提示"));
    EXPECT_TRUE(download.text().startsWith(QStringLiteral("升级时会把旧版本卸载")));

    T8UpgradeTipsDialog upgrade(main);
    EXPECT_EQ(upgrade.panel()->size(), QSize(509, 222));
    EXPECT_EQ(upgrade.titleLabel()->text(), QStringLiteral("升级提示"));
    QSignalSpy checked(&upgrade, &T8UpgradeTipsDialog::checked);
    // The box starts unchecked, so two clicks switch it on and off again and the signal carries
    // true, then false.
    upgrade.noMoreTipsBox()->click();
    upgrade.noMoreTipsBox()->click();
    ASSERT_EQ(checked.count(), 2);
    EXPECT_TRUE(checked.at(0).at(0).toBool());
    EXPECT_FALSE(checked.at(1).at(0).toBool());
    EXPECT_EQ(upgrade.noMoreTipsBox()->text(), QStringLiteral("不再提示"));

    SystemWaringDialog warning(main);
    EXPECT_TRUE(warning.text().contains(QStringLiteral("win10")));
    ASSERT_EQ(rowButtons(&warning).size(), 1);

    download.showDialog();
    upgrade.showDialog();
    warning.showDialog();
    // Just the first element names the pair type. The braced ones after it are converted to that
    // type, which also turns the dialogs' own pointers into QDialog pointers.
    for (auto [dialog, name] : {std::pair<QDialog *, const char *>{&download, "t8_download_tips"},
                                {&upgrade, "t8_upgrade_tips"},
                                {&warning, "t8_system_warning"}}) {
        EXPECT_TRUE(saveShot(dialog, QString::fromLatin1(name)));
        dialog->hide();
    }
    useLanguage(QStringLiteral("en"));
}

TEST_F(T8DialogsTest, ALanguageWithoutTheTitlesTextsShowsTheKeys)
{
    // No texts are found under this language name, so the labels fall back to the lookup keys.
    useLanguage(QStringLiteral("none"));
    T8DownloadTipsDialog download(main);
    EXPECT_EQ(download.titleLabel()->text(), QStringLiteral("download-tips"));
    T8UpgradeTipsDialog upgrade(main);
    EXPECT_EQ(upgrade.noMoreTipsBox()->text(), QStringLiteral("no-tips-again"));
    useLanguage(QStringLiteral("en"));
}

TEST_F(T8DialogsTest, TheWebDialogsShowTheSitesPagesInTheirRectangles)
{
    startWebEngine();
    // The pages are scripted before any dialog exists, because making a dialog already starts its
    // requests.
    scriptPage("/client/gl/news/", "Guide", "#7A1F1F");
    scriptPage("/client/gl/news/gonglue2.html", "Guide 2", "#1F5A7A");
    scriptPage("/client/zx/news/", "News", "#2F6B2F");
    scriptPage("/client/zx/news/update.html", "Updates", "#6B2F6B");
    scriptPage("/client/zx/news/official.html", "Official", "#7A5A1F");
    struct Page
    {
        const char *path;
        QRect container;
        // Relative to the container, with the same width but 100 pixels more height, as in 300
        // against 400. A child widget is clipped to its parent, so the lowest 100 pixels of the
        // page stay out of sight.
        QRect view;
        const char *colour;
    };
    const std::vector<Page> guide = {
        {"/client/gl/news/", {23, 51, 852, 300}, {0, 0, 852, 400}, "#7a1f1f"},
        {"/client/gl/news/gonglue2.html", {23, 377, 843, 240}, {0, 0, 843, 340}, "#1f5a7a"},
    };
    const std::vector<Page> information = {
        {"/client/zx/news/", {26, 26, 480, 270}, {0, 0, 480, 370}, "#2f6b2f"},
        {"/client/zx/news/update.html", {16, 326, 502, 310}, {0, 0, 502, 410}, "#6b2f6b"},
        {"/client/zx/news/official.html", {526, 26, 681, 560}, {0, 0, 681, 660}, "#7a5a1f"},
    };
    // Each dialog is made when its turn comes: its pages start loading at once, and their ends
    // must not pass before they are awaited.
    const struct
    {
        std::function<std::unique_ptr<T8WebDialogBase>()> make;
        // Refers to the vectors above, which must outlive this table.
        const std::vector<Page> &pages;
        const char *name;
        const char *heading;
    } dialogs[] = {{[] { return std::make_unique<T8GuideDialog>(); }, guide, "t8_guide_dialog",
                    "指南"},
                   {[] { return std::make_unique<T8InformationDialog>(); }, information,
                    "t8_information_dialog", "资讯"}};
    for (const auto &[make, pages, name, heading] : dialogs) {
        const std::unique_ptr<T8WebDialogBase> made = make();
        T8WebDialogBase *dialog = made.get();
        const int count = int(pages.size());
        SCOPED_TRACE(name);
        EXPECT_EQ(dialog->size(), QSize(1320, 820));
        EXPECT_EQ(dialog->titleLabel()->text(), QString::fromUtf8(heading));
        EXPECT_TRUE(dialog->closeButton()->isVisibleTo(dialog)) << "the dialog can be closed";
        // Guards the at(i) calls in the loops below.
        ASSERT_EQ(dialog->webViews().size(), count);
        for (int i = 0; i < count; ++i) {
            QWidget *view = dialog->webViews().at(i);
            EXPECT_EQ(view->geometry(), pages[i].view);
            EXPECT_EQ(view->parentWidget()->geometry(), pages[i].container);
            EXPECT_EQ(view->parentWidget()->parentWidget(), dialog->contentWidget());
        }
        ASSERT_TRUE(pagesLoaded(*dialog));
        // Exactly one request per page: a view that loaded its address twice would show up here.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(server->requestsTo(pages[i].path).size(), 1) << pages[i].path;
        // The pages' own colours show inside the dialog, each in its rectangle.
        for (int i = 0; i < count; ++i) {
            const QWidget *view = dialog->webViews().at(i);
            // Half the width across and 100 pixels down lies below the heading and still inside
            // the visible part, as the lowest container is 240 high. The first guide page is thus
            // sampled at (426, 100) of its view.
            const QPoint inside = view->mapTo(dialog, QPoint(view->width() / 2, 100));
            // The end of loading does not mean that the page has been painted, so the dialog is
            // grabbed again and again until the colour appears.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return QColor(dialog->grab().toImage().pixel(inside))
                           == QColor(QLatin1String(pages[i].colour));
                },
                kWaitMs))
                << pages[i].path;
        }
        EXPECT_TRUE(saveShot(dialog, QString::fromLatin1(name)));
        // A second show raises the same dialog.
        dialog->showDialog();
        EXPECT_TRUE(dialog->isVisible());
        dialog->hide();
    }
}

TEST_F(T8DialogsTest, EachEditionShowsItsLogo)
{
    // Editions 1 and 2 have logos of their own; 3 and the unknown 7 fall back to the logo of
    // edition 0.
    const struct
    {
        int edition;
        const char *logo;
    } rows[] = {
        {0, ":/tarnfell/icon/tarnfell/tarnfell_logo.png"},
        {1, ":/tarnfell/icon/tarnfell/tarnfell_logo_ptr.png"},
        {2, ":/tarnfell/icon/tarnfell/tarnfell_logo_oct.png"},
        {3, ":/tarnfell/icon/tarnfell/tarnfell_logo.png"},
        {7, ":/tarnfell/icon/tarnfell/tarnfell_logo.png"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.edition);
        T8LogoWidget logo(row.edition);
        EXPECT_EQ(T8LogoWidget::logoPath(row.edition), QString::fromLatin1(row.logo));
        EXPECT_EQ(logo.logo()->size(), QSize(250, 200));
        // Without this check a missing resource could pass, because two null images compare equal.
        ASSERT_FALSE(logo.logo()->pixmap(Qt::ReturnByValue).isNull());
        // QImage's comparison also looks at the pixel format, so the file's image is first
        // converted to the format that the pixmap gives.
        EXPECT_EQ(logo.logo()->pixmap(Qt::ReturnByValue).toImage(),
                  QImage(QString::fromLatin1(row.logo)).convertToFormat(
                      logo.logo()->pixmap(Qt::ReturnByValue).toImage().format()));
    }
}
