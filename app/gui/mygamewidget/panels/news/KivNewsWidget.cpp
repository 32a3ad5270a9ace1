/*
 * Builds a tabbed list of news and rebuilds it from scratch with each non-empty list it is given.
 * The constructor lays out the tab widget, fills it straight from MyGamesModel and then lets the
 * view model connect to the model's signals, through which later lists arrive at updateNews as the
 * view model's delegate. Each rebuild uses sets of headline ids and captions to drop repeats,
 * places the rows by hand and fixes the panel's height from the fullest tab. Clicks go the other
 * way, from a row or a "more" button to the view model, which opens the link or starts the
 * verification.
 */
#include "KivNewsWidget.h"

#include "ControlStyle.h"
#include "GameIdParams.h"
#include "KivNewsItemWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "svgbutton/GamePageButtons.h"

#include <QDebug>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowHeight = 26;
constexpr int kMaxRows = 3;

// Both arguments apply to the whole tab widget: arg() replaces every %2, so hover, selected text
// and underline share one colour, and single tabs cannot have their own.
QString tabSheet(int topBorder, const QString &colour)
{
    return QStringLiteral(
               "QTabWidget{font-family: \"FZBeiWeiKaiShu-S19\"; border-top: %1px solid "
               "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(6, 7, 8, 0.5), stop:1 "
               "rgba(94, 102, 110, 0.5)); background: transparent;}"
               "QTabWidget::pane{border: none; bottom: 0px; border-top: 1px solid "
               "rgba(0, 0, 0, 0.24);}"
               "QTabWidget::tab-bar{alignment: left;}"
               "QTabBar{font-size: 16px;}"
               "QTabBar::tab{font-size: 16px; color: #F5F5F5; height: 34px; padding-left: 12px;"
               " padding-right: 12px; margin-left: 8px; border: none;}"
               "QTabBar::tab:hover{color: %2;}"
               "QTabBar::tab:selected{color: %2; padding-top: 0px; border-bottom: 2px solid %2;}"
               "QTabBar::tab:!selected{}"
               "QTabBar::tear{width: 0px; border: none;}"
               "QTabBar::scroller{width: 0px;}")
        .arg(topBorder)
        .arg(colour);
}

} // namespace

KivNewsWidget::KivNewsWidget(QWidget *parent, ViewParams params)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_viewModel(std::make_shared<KivNewsWidgetViewModel>(this))
{
    // Read from m_params, because params was moved from in the initializer list. The view model
    // reads the same parameters in setUp, so both hold the same id, which its open() compares.
    setGameIdFromParams(m_params, m_gameId);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A plain QWidget subclass paints no style sheet background without this attribute. The object
    // name set below keeps the rule off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("myGameWidgetNewsActivities"));
    setStyleSheet(QStringLiteral("#myGameWidgetNewsActivities{background: rgba(6, 7, 8, 50%);"
                                 " border: 1px solid rgba(0, 0, 0, 30%);}"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
    m_tabs = new QTabWidget(this);
    m_tabs->tabBar()->setCursor(Qt::PointingHandCursor);
    m_tabs->setAttribute(Qt::WA_StyledBackground);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(m_tabs);
    // The first fill comes straight from the model, since the view model has neither its game id
    // nor its connections until setUp. If the list is empty the panel starts hidden, and a later
    // update shows it.
    updateNews(ModelProvider::getModel<MyGamesModel>()->getActivitiesAndNews(m_gameId));
    m_viewModel->setUp(m_params);
}

KivNewsWidget::~KivNewsWidget()
{
    qDebug() << "~KivNewsWidget";
}

void KivNewsWidget::updateNews(std::vector<NewsTab> tabs)
{
    if (tabs.empty()) {
        hide();
        return;
    }
    show();
    // The list's entries decide the bar, before repeated captions are dropped.
    const bool barShown = tabs.size() >= 2;
    m_tabs->tabBar()->setVisible(barShown);
    while (m_tabs->count() > 0) {
        // removeTab only takes the widget out of the bar and does not delete it. deleteLater waits
        // for the event loop, so a row whose click is still being handled stays alive until the
        // handler returns.
        m_tabs->widget(0)->deleteLater();
        m_tabs->removeTab(0);
    }
    m_ids.clear();
    m_captions.clear();
    m_pages.clear();

    // Starts at 1, so a tab whose headlines were all dropped still leaves the panel one row high.
    int rows = 1;
    for (const NewsTab &tab : tabs) {
        if (!m_captions.insert(tab.tab_name).second)
            continue;
        // One colour serves all tabs: the last non-empty one wins, and it stays for later updates
        // that bring none. A repeated caption's colour is not read.
        if (!tab.tab_title_color.empty())
            m_captionColour = QString::fromStdString(tab.tab_title_color);
        auto *page = new QWidget;
        // 78 is kMaxRows * kRowHeight. The rows have no layout, so a fourth one, moved to y = 78,
        // lies outside the page and is clipped.
        page->setFixedHeight(78);
        m_tabs->addTab(tabContainer(page, tab), QString::fromStdString(tab.tab_name));
        m_pages << page;
        int placed = 0;
        for (const NewsTop &top : tab.tops) {
            // m_ids spans all tabs. With ids 1, 2 in the first tab and 2, 3 in the second, the
            // second shows only 3, at y = 0, because placed counts the rows really created.
            if (!m_ids.insert(top.id).second)
                continue;
            auto *row = new KivNewsItemWidget(top, page, {});
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            row->setVisible(true);
            row->move(0, placed * kRowHeight);
            connect(row, &KivNewsItemWidget::clicked, this,
                    [this, row] { onItemClicked(row->item()); });
            ++placed;
        }
        rows = std::max(rows, placed);
    }
    m_rows = std::min(rows, kMaxRows);
    // The bar accounts for the 36 pixels between 96 and 60, the same 36 as the top border below.
    // Two tabs with five headlines at most give 96 + 3 * 26 = 174; a single tab with one gives 60
    // + 26 = 86.
    const int height = (barShown ? 96 : 60) + m_rows * kRowHeight;
    setMaximumHeight(height);
    setMinimumHeight(height);
    m_maxHeight = m_minHeight = height;
    m_tabs->setStyleSheet(tabSheet(barShown ? 36 : 0, m_captionColour));
    updateGeometry();
    adjustSize();
}

QWidget *KivNewsWidget::tabContainer(QWidget *page, const NewsTab &tab)
{
    page->setObjectName(QStringLiteral("scrollAreaContentWidget"));
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    page->setStyleSheet(QStringLiteral("#scrollAreaContentWidget{background: transparent}"));
    auto *container = new QWidget;
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(20, 12, 20, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(page);
    layout->addStretch();

    auto *more = new QWidget;
    more->setFixedHeight(40);
    more->setObjectName(QStringLiteral("newsWidgetTitleWidget"));
    more->setStyleSheet(QStringLiteral("#newsWidgetTitleWidget{background: transparent;}"));
    auto *moreLayout = new QVBoxLayout(more);
    moreLayout->setContentsMargins(0, 0, 0, 0);
    moreLayout->setSpacing(10);
    moreLayout->setAlignment(Qt::AlignTop);
    auto *line = new QLabel;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 8%)"));
    moreLayout->addWidget(line, 0, Qt::AlignBottom);
    auto *button = new KivGameItemButton(kivTr("more"), 13, 16);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(18);
    // A copy for the lambda: tab refers into updateNews's own list, which is gone by the time the
    // button is clicked.
    const std::string moreUrl = tab.more_url;
    connect(button, &KivGameItemButton::clicked, this,
            [this, moreUrl] { m_viewModel->openUrl(moreUrl); });
    moreLayout->addWidget(button, 0, Qt::AlignCenter);
    layout->addWidget(more);
    return container;
}

void KivNewsWidget::onItemClicked(const NewsTop &item)
{
    if (item.action_type == 1) {
        KivNewsWidgetViewModel::startStudentVerification();
        return;
    }
    m_viewModel->open(m_gameId, item);
}
