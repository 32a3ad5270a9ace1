#include "ServerPanel.h"

#include "ServerItemWidget.h"

#include "AppEnvironment.h"
#include "GameRepositoryModel.h"
#include "ModelProvider.h"

#include "LinkOpener.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kTypeOffset = 1000;
const char *const kTitleStyle = "font-size: 14px; font-weight: bold;color: #f5f5f5";

// Group id and the "line" value it stands for: "自动" and "网通" both mean 2.
struct Line
{
    const char *text;
    int value;
};
const Line kLines[] = {{"自动", 2}, {"电信", 1}, {"网通", 2}, {"教育", 3}};

std::shared_ptr<GameRepositoryModel> loginFile()
{
    return ModelProvider::getModel<GameRepositoryModel>();
}

QLabel *newTitle(const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    label->setStyleSheet(QLatin1String(kTitleStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

ServerPanel::ServerPanel(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<ServerPanelViewModel>(this))
{
    setFixedWidth(290);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("ServerPanel"));
    setStyleSheet(QStringLiteral("#ServerPanel{background: #B3000000}"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(12, 12, 12, 20);
    buildHeader(layout);
    buildTree(layout);
    auto *separator = new QLabel(this);
    separator->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 12%);"));
    separator->setFixedHeight(1);
    layout->addWidget(separator, 1);
    buildLines(layout);
    m_viewModel->init();
}

void ServerPanel::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(newTitle("选择服务器"), 0, Qt::AlignLeft);
    m_selected = new QLabel(this);
    m_selected->setContentsMargins(4, 2, 4, 2);
    m_selected->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_selected->setStyleSheet(QStringLiteral(
        "font-size: 12px; color: #b3ffffff; background: #29FFFFFF; border-radius: 2px"));
    m_selected->hide();
    header->addWidget(m_selected);
    header->addStretch();
    m_checkButton = new QPushButton(this);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_checkButton->setAutoDefault(false);
    m_checkButton->setDefault(false);
    m_checkButton->setFocusPolicy(Qt::NoFocus);
    m_checkButton->setCheckable(true);
    m_checkButton->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_checkButton);
    connect(m_checkButton, &QPushButton::toggled, this, [this](bool on) {
        m_container->setVisible(!on);
        m_selected->setVisible(on);
    });
    layout->addLayout(header);
}

void ServerPanel::buildTree(QVBoxLayout *layout)
{
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("scrollServerContent"));
    m_container->setFixedSize(266, 233);
    m_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_container->setStyleSheet(
        QStringLiteral("#scrollServerContent{background: #33FFFFFF; border-radius: 2px}"));
    m_containerLayout = new QHBoxLayout(m_container);
    m_containerLayout->setContentsMargins(8, 6, 8, 6);
    m_tree = new QTreeWidget(m_container);
    m_tree->setHeaderHidden(true);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setColumnCount(1);
    m_tree->setIndentation(20);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget {outline: none; border-radius: 2px; background: transparent; "
        "selection-background-color: transparent;}"
        "QTreeWidget::item {height: 24px; border-radius: 2px; color: #f5f5f5;}"
        "QTreeWidget::item:hover, QTreeWidget::item:selected {background: #1FFFFFFF;}"
        "QTreeWidget::branch:selected {background: transparent;}"
        "QTreeWidget::branch:has-siblings:!adjoins-item "
        "{border-image: url(:/svg/svg/ic/ic_repeat.svg);}"
        "QTreeWidget::branch:has-siblings:adjoins-item, "
        "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item {border-image: none;}"
        "QTreeWidget::branch:open:has-children {image: url(:/svg/svg/ic/ic_branch_close.svg);}"
        "QTreeWidget::branch:closed:has-children "
        "{image: url(:/svg/svg/ic/ic_branch_openup.svg);}"));
    m_containerLayout->addWidget(m_tree);
    layout->addWidget(m_container);
    connect(m_tree, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *item) {
        if (!item->parent())
            item->setExpanded(!item->isExpanded());
    });
    connect(m_tree->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int min, int max) {
        m_containerLayout->setContentsMargins(8, 6, min < max ? 0 : 8, 6);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ServerPanel::onCurrentItemChanged);
}

void ServerPanel::buildLines(QVBoxLayout *layout)
{
    auto *grid = new QGridLayout;
    grid->addWidget(newTitle("选择线路"), 0, 0, 1, 2);
    m_history = new QPushButton(QStringLiteral("合服历史查询"), this);
    m_history->setCursor(Qt::PointingHandCursor);
    m_history->setStyleSheet(
        QStringLiteral("font-size: 12px; color: #80FFFFFF; text-decoration:underline; "
                       "background: transparent; border: none;"));
    grid->addWidget(m_history, 0, 2, 1, 2, Qt::AlignRight);
    connect(m_history, &QPushButton::clicked, this, [] {
        Util::openExternalLink(
            QUrl(QString::fromStdString(AppEnvironment::instance().driftwingHistoryUrl())));
    });
    m_lines = new QButtonGroup(this);
    for (int id = 0; id < 4; ++id) {
        auto *button = new QRadioButton(QString::fromUtf8(kLines[id].text), this);
        m_lines->addButton(button, id);
        grid->addWidget(button, 1, id);
    }
    layout->addLayout(grid);
    showStoredLine();
    connect(m_lines, &QButtonGroup::idToggled, this, [](int id, bool on) {
        if (on)
            loginFile()->setLine(kLines[id].value);
    });
}

void ServerPanel::showStoredLine()
{
    const int stored = loginFile()->getLine();
    if (stored < 0) {
        m_lines->button(0)->setChecked(true);
        loginFile()->setLine(2);
        return;
    }
    const int id = stored == 1 ? 1 : stored == 3 ? 3 : 0;
    m_lines->button(id)->setChecked(true);
}

void ServerPanel::updateServers(std::vector<DriftwingServer> servers)
{
    m_tree->clear();
    m_selectedRow = nullptr;
    for (const DriftwingServer &server : servers)
        addServer(server);
    selectStoredServer();
}

void ServerPanel::addServer(const DriftwingServer &server)
{
    const int zoneId = server.zone_id.toInt();
    const int zoneIndex = findZoneIndex(zoneId);
    QTreeWidgetItem *zone = nullptr;
    if (zoneIndex < 0) {
        zone = new QTreeWidgetItem(m_tree, zoneId + kTypeOffset);
        QFont font = zone->font(0);
        font.setPixelSize(13);
        zone->setFont(0, font);
        zone->setText(0, server.zone_name);
    } else {
        zone = m_tree->topLevelItem(zoneIndex);
    }
    auto *child = new QTreeWidgetItem(zone, server.server_id.toInt() + kTypeOffset);
    child->setForeground(0, QColor(255, 255, 255, 178));
    auto *row = new ItemWidget(server.server_name, server.state);
    connect(row, &ItemWidget::toggled, m_selected, &QLabel::setText);
    m_tree->setItemWidget(child, 0, row);
}

int ServerPanel::findZoneIndex(int zoneId) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->type() == zoneId + kTypeOffset)
            return i;
    }
    return -1;
}

int ServerPanel::findServerIndex(int zoneId, int serverId) const
{
    const int zoneIndex = findZoneIndex(zoneId);
    if (zoneIndex < 0)
        return -1;
    const QTreeWidgetItem *zone = m_tree->topLevelItem(zoneIndex);
    for (int i = 0; i < zone->childCount(); ++i) {
        if (zone->child(i)->type() == serverId + kTypeOffset)
            return i;
    }
    return -1;
}

void ServerPanel::selectStoredServer()
{
    const auto files = loginFile();
    const int zone = files->getZone();
    const int server = files->getServer();
    const int serverIndex = findServerIndex(zone, server);
    const bool stored = files->getLoginMode() && serverIndex >= 0;
    QTreeWidgetItem *zoneItem = m_tree->topLevelItem(stored ? findZoneIndex(zone) : 0);
    if (!zoneItem)
        return;
    zoneItem->setExpanded(true);
    if (QTreeWidgetItem *child = zoneItem->child(stored ? serverIndex : 0))
        m_tree->setCurrentItem(child);
}

ItemWidget *ServerPanel::rowOf(QTreeWidgetItem *item) const
{
    return item ? qobject_cast<ItemWidget *>(m_tree->itemWidget(item, 0)) : nullptr;
}

void ServerPanel::onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (!current)
        return;
    if (!current->parent()) {
        SPDLOG_WARN("top level item, about escape.");
        return;
    }
    if (ItemWidget *row = rowOf(previous))
        row->setChecked(false);
    if (m_selectedRow)
        m_selectedRow->setChecked(false);
    if (ItemWidget *row = rowOf(current)) {
        row->setChecked(true);
        row->announce();
        m_selectedRow = row;
    }
    loginFile()->setZoneAndServer(current->parent()->type() - kTypeOffset,
                                   current->type() - kTypeOffset);
}
