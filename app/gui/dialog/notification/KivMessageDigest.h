// The card of one platform message in the notification list: title, abstract, date, external link,
// tag, picture and the unread badge. A press opens the message's detail (or, for a reply to the
// player's feedback, the feedback pages) and marks it read.
#pragma once

#include "KivDigestBase.h"
#include "MessageData.h"

#include <QObject>
#include <QString>

#include <memory>

class KivLogoWidget;
class KivSvgWidget;
class KivTextEdit;
class QHBoxLayout;
class QLabel;

class KivMessageDigestViewModel : public QObject
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivMessageDigestViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

private:
    Delegate *m_delegate;
};

class KivMessageDigest : public KivDigestBase, public KivMessageDigestViewModel::Delegate
{
    Q_OBJECT
public:
    // The card keeps its own copy of the notification.
    explicit KivMessageDigest(CommonDataType::Notification notification, QWidget *parent = nullptr);
    ~KivMessageDigest() override;

    const CommonDataType::Notification &notification() const { return m_notification; }

    // The notification's creation day in the system time zone, "yyyy-MM-dd".
    static QString dateText(int createTime);

public slots:
    void onMessageDetail();
    // A push of this card's notification was opened: the card counts as read.
    void onPushDetail(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildTexts(QWidget *column);
    QWidget *buildInfoRow();
    void openLink();
    void markRead();

    std::shared_ptr<KivMessageDigestViewModel> m_viewModel;
    CommonDataType::Notification m_notification;
    QHBoxLayout *m_rowLayout = nullptr;
    QWidget *m_backWidget = nullptr;
    QLabel *m_dateLabel = nullptr;
    KivTextEdit *m_titleEdit = nullptr;
    KivTextEdit *m_digestEdit = nullptr;
    KivLogoWidget *m_imageWidget = nullptr;
    KivSvgWidget *m_badge = nullptr;
    QString m_link;
};
