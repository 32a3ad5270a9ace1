/*
 * Lays web views of fixed site paths over a background picture. A subclass constructor runs
 * setupDialog, which sets the title, shows the close button and then lets the subclass fill the
 * content. There the background comes first, because the web pages are placed inside the widget it
 * creates. The tables below give each page's path and rectangles.
 */
#include "T8WebDialogs.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// `container` is measured in the content widget and `view` in the container, so a view at 0, 0
// starts at the container's top left corner.
struct SitePage
{
    const char *path;
    QRect container;
    QRect view;
};

// In both tables a view is 100 px taller than its container: the first page here shows 300 of its
// 400 px and the rest is clipped.
const SitePage kGuidePages[] = {
    {"/client/gl/news/", {23, 51, 852, 300}, {0, 0, 852, 400}},
    {"/client/gl/news/gonglue2.html", {23, 377, 843, 240}, {0, 0, 843, 340}},
};

const SitePage kInformationPages[] = {
    {"/client/zx/news/", {26, 26, 480, 270}, {0, 0, 480, 370}},
    {"/client/zx/news/update.html", {16, 326, 502, 310}, {0, 0, 502, 410}},
    {"/client/zx/news/official.html", {526, 26, 681, 560}, {0, 0, 681, 660}},
};

} // namespace

T8WebDialogBase::T8WebDialogBase(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
{
    setFixedSize(kSize);
}

QString T8WebDialogBase::siteUrl(const QString &path)
{
    return QString::fromStdString(AppEnvironment::instance().tarnfellSiteUrl()) + path;
}

// Must run from the subclass constructors: during the base constructor the virtual calls would
// reach the empty base versions.
void T8WebDialogBase::setupDialog()
{
    setupTitle();
    // The title hides the frame's close button, and the frame ignores keys: without it the
    // dialog could not be closed at all.
    closeButton()->show();
    setupContent();
}

// Must precede addWebPage: with m_content still null, a holder would have no parent and become a
// window of its own.
void T8WebDialogBase::setBackgroundImage(const QString &path)
{
    m_content = newBackgroundImageWidget(path);
    contentLayout()->addWidget(m_content);
}

void T8WebDialogBase::addWebPage(const QString &url, const QRect &container, const QRect &view)
{
    auto *holder = new QWidget(m_content);
    holder->setObjectName(QStringLiteral("containerWidget"));
    holder->setStyleSheet(QStringLiteral("#containerWidget{border:none; background: transparent;}"));
    holder->setGeometry(container);
    QWidget *page = newCefViewWidget(url, holder);
    page->setGeometry(view);
    m_webViews << page;
}

T8GuideDialog::T8GuideDialog(QWidget *parent)
    : T8WebDialogBase(parent)
{
    setupDialog();
}

void T8GuideDialog::setupTitle()
{
    setTitle(QStringLiteral("指南"));
}

void T8GuideDialog::setupContent()
{
    setBackgroundImage(QStringLiteral(":/tarnfell/icon/tarnfell/guide_background.png"));
    for (const SitePage &page : kGuidePages)
        addWebPage(siteUrl(QLatin1String(page.path)), page.container, page.view);
}

T8InformationDialog::T8InformationDialog(QWidget *parent)
    : T8WebDialogBase(parent)
{
    setupDialog();
}

void T8InformationDialog::setupTitle()
{
    setTitle(QStringLiteral("资讯"));
}

void T8InformationDialog::setupContent()
{
    setBackgroundImage(QStringLiteral(":/tarnfell/icon/tarnfell/info_background.png"));
    for (const SitePage &page : kInformationPages)
        addWebPage(siteUrl(QLatin1String(page.path)), page.container, page.view);
}
