// The desktop pop-up of push cards in its least form: a private pop-up that shows the client's
// own local tips (relate type 101), at most three cards, newest at the bottom, in the bottom-right
// corner of the primary screen. A click on a card restores the main window and removes the card.
#pragma once

#include "MessageData.h"

#include <QDialog>
#include <QObject>

#include <memory>

class QVBoxLayout;

class KivPushDialogViewModel : public QObject,
                               public std::enable_shared_from_this<KivPushDialogViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Adds a card for the notification after index x 300 ms when the setting "showPush" is
        // on; nothing otherwise.
        virtual void scheduleMessageDigest(int index, CommonDataType::Notification notification)
            = 0;
    };

    explicit KivPushDialogViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

    Delegate *delegate() const { return m_delegate; }

private:
    Delegate *m_delegate;
};

// One notification: its title and abstract, and its picture when it names one.
class KivPushDigest : public QWidget
{
    Q_OBJECT
public:
    KivPushDigest(const CommonDataType::Notification &notification, QWidget *parent);

    const CommonDataType::Notification &notification() const { return m_notification; }

signals:
    // The notification's id, relate type, game app id and origin id.
    void notificationClicked(int msgId, int relateType, int appId, int dataId);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    CommonDataType::Notification m_notification;
};

class KivPushDialog : public QDialog, public KivPushDialogViewModel::Delegate
{
    Q_OBJECT
public:
    static constexpr int kCardStep = 125;
    static constexpr int kWidth = 460;
    static constexpr int kMaxCards = 3;

    explicit KivPushDialog(QWidget *parent);
    ~KivPushDialog() override;

    QList<KivPushDigest *> cards() const;

    void scheduleMessageDigest(int index, CommonDataType::Notification notification) override;

public slots:
    void onMessageDigestClick(int msgId, int relateType, int appId, int dataId);

private:
    void addCard(KivPushDigest *card);
    void removeCard(KivPushDigest *card);

    std::shared_ptr<KivPushDialogViewModel> m_viewModel;
    QVBoxLayout *m_cards;
};
