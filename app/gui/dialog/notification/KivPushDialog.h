// The desktop pop-up of push cards: at most three, newest at the bottom, in the bottom-right
// corner of the primary screen's available area. A click acts on its card and removes it; a
// passive logout only hides the pop-up, a sign-out also deletes its cards and stops the cards
// still scheduled.
#pragma once

#include "KivPushDialogViewModel.h"
#include "MessageData.h"

#include <QDialog>
#include <QList>

#include <memory>

class KivPushDigest;
class QVBoxLayout;

class KivPushDialog : public QDialog, public KivPushDialogViewModel::Delegate
{
    Q_OBJECT
public:
    static constexpr int kCardStep = 125;
    static constexpr int kWidth = 460;
    static constexpr int kMaxCards = 3;

    explicit KivPushDialog(QWidget *parent = nullptr);
    ~KivPushDialog() override;

    KivPushDialogViewModel *viewModel() const { return m_viewModel.get(); }
    // The cards, top (oldest) to bottom.
    QList<KivPushDigest *> cards() const;
    // The stagger of scheduled message cards, 300 ms per index.
    void setScheduleStepMs(int ms) { m_scheduleStepMs = ms; }

    void addGameDigest(int gameId) override;
    void addRuleDigest(CommonDataType::PushRule rule) override;
    void scheduleMessageDigest(int index, CommonDataType::Notification notification) override;
    void clearDigests() override;

public slots:
    void onRemoveItem();
    void onPassiveLogout();
    void onMessageDigestClick(int msgID, int relateType, int appId, int dataID);
    void onGameDigestClick(int id);
    void onJumpToGamePage(int gameId);
    void onResized();

private:
    void addCard(KivPushDigest *card);
    void removeCard(KivPushDigest *card);
    void showIfHidden();

    std::shared_ptr<KivPushDialogViewModel> m_viewModel;
    QVBoxLayout *m_cards;
    int m_scheduleStepMs = 300;
};
