// The Driftwing title's server and line choice: the servers as a tree of zones, the chosen zone
// and server and the network line stored in the title's login file, and the link to the
// merged-server history page.
#pragma once

#include "ServerPanelViewModel.h"

#include <QPointer>
#include <QWidget>

class ItemWidget;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class ServerPanel : public QWidget, public ServerPanelViewModel::Delegate
{
    Q_OBJECT
public:
    explicit ServerPanel(QWidget *parent);

    void updateServers(std::vector<DriftwingServer> servers) override;

    QTreeWidget *tree() const { return m_tree; }
    QLabel *selectedLabel() const { return m_selected; }
    QWidget *treeContainer() const { return m_container; }
    QHBoxLayout *treeLayout() const { return m_containerLayout; }
    QPushButton *checkButton() const { return m_checkButton; }
    QPushButton *historyButton() const { return m_history; }
    QButtonGroup *lineGroup() const { return m_lines; }

private:
    void buildHeader(QVBoxLayout *layout);
    void buildTree(QVBoxLayout *layout);
    void buildLines(QVBoxLayout *layout);
    // Checks the stored line without writing it; with none stored, "自动", written once.
    void showStoredLine();
    void addServer(const DriftwingServer &server);
    int findZoneIndex(int zoneId) const;
    int findServerIndex(int zoneId, int serverId) const;
    void selectStoredServer();
    void onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    ItemWidget *rowOf(QTreeWidgetItem *item) const;

    std::shared_ptr<ServerPanelViewModel> m_viewModel;
    QLabel *m_selected = nullptr;
    QPushButton *m_checkButton = nullptr;
    QWidget *m_container = nullptr;
    QHBoxLayout *m_containerLayout = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_history = nullptr;
    QButtonGroup *m_lines = nullptr;
    QPointer<ItemWidget> m_selectedRow;
};
