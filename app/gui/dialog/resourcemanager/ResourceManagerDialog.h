// The full-window dialog in which the player of the K6 title chooses which resource packages the
// game folder holds: core and extended packages as cards, the chosen size against the free disk
// space, Apply, the back button (asking first when choices are pending) and the game menu's disk
// management. Deletes itself on close.
#pragma once

#include "FullDialogBase.h"
#include "ResourceManagerDialogViewModel.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ResourceCardWidget;

class ResourceManagerDialog : public FullDialogBase, public ResourceManagerDialogViewModel::Delegate
{
    Q_OBJECT

public:
    ResourceManagerDialog(int appId, QWidget *parent);
    ~ResourceManagerDialog() override;

    void onCoreCards(const std::vector<ResourceCardInfo> &cards) override;
    void onExtendedCards(const std::vector<ResourceCardInfo> &cards) override;
    void onOverview(std::int64_t selectedBytes, std::int64_t totalBytes, std::int64_t freeBytes,
                    bool insufficientSpace) override;
    void onCardProgress(const QString &key, int cardCode, float percent) override;
    void confirmExit() override;
    void closeDialog() override;
    QWidget *dialogWidget() override;

    ResourceManagerDialogViewModel *viewModel() const { return m_viewModel.get(); }
    const std::vector<ResourceCardWidget *> &coreCards() const { return m_coreCards; }
    const std::vector<ResourceCardWidget *> &extendedCards() const { return m_extendedCards; }
    QPushButton *applyButton() const { return m_applyButton; }
    QPushButton *diskButton() const { return m_diskButton; }
    QLabel *resourcesLabel() const { return m_resourcesLabel; }
    QLabel *diskLabel() const { return m_diskLabel; }

private:
    struct Section
    {
        QWidget *widget = nullptr;
        QVBoxLayout *cardLayout = nullptr;
        QLabel *countLabel = nullptr;
    };

    QWidget *newTabColumn();
    Section newSection(const QString &title);
    QLayout *newBottomArea();
    void fillSection(Section &section, std::vector<ResourceCardWidget *> &cards,
                     const std::vector<ResourceCardInfo> &records);
    void selectTab(bool core);
    void onCloseClicked();
    void onCardChoice(const QString &key, int nextUi);
    void updateApplyButton();

    std::shared_ptr<ResourceManagerDialogViewModel> m_viewModel;
    int m_appId;
    QWidget *m_tabColumn = nullptr;
    QPushButton *m_coreTab = nullptr;
    QPushButton *m_extendedTab = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_scrollLayout = nullptr;
    QLabel *m_resourcesLabel = nullptr;
    QLabel *m_diskLabel = nullptr;
    QPushButton *m_diskButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    Section m_coreSection;
    Section m_extendedSection;
    std::vector<ResourceCardWidget *> m_coreCards;
    std::vector<ResourceCardWidget *> m_extendedCards;
    bool m_insufficientSpace = false;
};
