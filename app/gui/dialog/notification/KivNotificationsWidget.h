// The list of platform messages of the main window's notification menu: the cached notifications
// of the message list as cards, newest first; newer ones are added on top when the model reports
// them, older pages are asked for at the end of the list. A placeholder stands in for an empty
// or failed list. The widget also switches to the games that pushes ask for.
#pragma once

#include "KivSpecialWidget.h"
#include "MessageData.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class KivLottieLabel;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QVBoxLayout;

class KivNotificationsWidgetViewModel : public QObject,
                                        public std::enable_shared_from_this<KivNotificationsWidgetViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void appendDigest(CommonDataType::Notification notification) = 0;
        virtual void prependDigest(CommonDataType::Notification notification) = 0;
        // 2147483647 for an empty list.
        virtual int lastMessageId() = 0;
        // -1 for an empty list.
        virtual int firstMessageId() = 0;
        virtual void showEmptyList() = 0;
        virtual void hideSpecialWidget() = 0;
        virtual void showSpecialWidgetIfEmpty() = 0;
        virtual void setSpecialState(int state) = 0;
        virtual void setLoading(bool on) = 0;
    };

    explicit KivNotificationsWidgetViewModel(Delegate *delegate);

    // Fills the list from the model's cache and connects the list's scroll bar and the models.
    void setUp(QScrollBar *scrollBar);
    // While set, the end of the list asks for nothing.
    bool isStopped() const { return m_stopped; }

public slots:
    void onSlideToBottom(int val);
    void onMessageDigestArrived();
    void onEmptyMessage(bool needClear);
    void clearUserData();
    // A list request failed: a pending further page ends its loading state.
    void onFailedOnDigestMessage();

private:
    // Appends the cached notifications of the list scene older than `id`, newest first.
    void appendOlderThan(int id);

    Delegate *m_delegate;
    QPointer<QScrollBar> m_scrollBar;
    bool m_stopped = true;
};

class KivNotificationsWidget : public QWidget, public KivNotificationsWidgetViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivNotificationsWidget(QWidget *parent = nullptr);
    ~KivNotificationsWidget() override;

    void appendDigest(CommonDataType::Notification notification) override;
    void prependDigest(CommonDataType::Notification notification) override;
    int lastMessageId() override;
    int firstMessageId() override;
    void showEmptyList() override;
    void hideSpecialWidget() override;
    void showSpecialWidgetIfEmpty() override;
    void setSpecialState(int state) override;
    void setLoading(bool on) override;

    KivNotificationsWidgetViewModel *viewModel() const { return m_viewModel.get(); }
    QVBoxLayout *listLayout() const { return m_listLayout; }
    KivSpecialWidget *specialWidget() const { return m_specialWidget; }
    KivLottieLabel *loadingLabel() const { return m_loading; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

public slots:
    // A push asks to show a game (the argument is a game id).
    void onDownloadMessageSelected(int msgId);

private:
    bool placeholderInList() const;
    int idOfItem(int index) const;

    std::shared_ptr<KivNotificationsWidgetViewModel> m_viewModel;
    QVBoxLayout *m_listLayout;
    QStackedWidget *m_stack;
    // Parentless while it is out of the list; this widget deletes it then.
    QPointer<KivSpecialWidget> m_specialWidget;
    KivLottieLabel *m_loading;
    QScrollArea *m_scrollArea;
};
