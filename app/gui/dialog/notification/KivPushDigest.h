// The card of the desktop push pop-up: a message push, a finished game download or install, or a
// client push rule. It shows a picture, a one-row title and a three-row abstract, closes itself
// after the content's display seconds (none when 0 or less) and reports a click with what the
// pop-up needs to act on it.
#pragma once

#include "KivDigestBase.h"
#include "MessageData.h"

#include <QObject>

#include <memory>

class KivLogoWidget;
class KivTextEdit;
class QLabel;
class QPushButton;
class QTimer;

class KivPushDigestViewModel : public QObject
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivPushDigestViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

    Delegate *delegate() const { return m_delegate; }

private:
    Delegate *m_delegate;
};

enum class PushDigestKind { FromNotification = 1, FromRule = 2 };

class KivPushDigest : public KivDigestBase, public KivPushDigestViewModel::Delegate
{
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 117;

    // A finished download or install of the game, from the content stored for it.
    explicit KivPushDigest(int gameId, QWidget *parent = nullptr);
    explicit KivPushDigest(const CommonDataType::Notification &notification,
                           QWidget *parent = nullptr);
    explicit KivPushDigest(const CommonDataType::PushRule &rule, QWidget *parent = nullptr);
    ~KivPushDigest() override;

    PushDigestKind kind() const { return m_kind; }
    int id() const { return m_id; }
    // The message or game-download card's notification (empty for rule cards).
    const CommonDataType::Notification &notification() const { return m_notification; }

    // The length of one display second, 1000 ms; a pending time-out starts again with it.
    void setSecondMs(int ms);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void onClose();
    // The card's id, the notification's relate type, its game app id and its origin id.
    void notificationClicked(int id, int relateType, int appId, int originId);
    // The rule's game app id.
    void newRulesPushClicked(int appId);
    void sigTimerOut();

private:
    KivPushDigest(PushDigestKind kind, int id, QWidget *parent);

    const PushRuleContent &content() const;
    void build();
    void buildFrame();
    void buildTexts();
    void buildPicture();
    void startTimeout();
    void onTimeout();

    std::shared_ptr<KivPushDigestViewModel> m_viewModel;
    QWidget *m_backWidget = nullptr;
    QPushButton *m_closeButton = nullptr;
    QWidget *m_imageArea = nullptr;
    QWidget *m_textColumn = nullptr;
    KivTextEdit *m_title = nullptr;
    KivTextEdit *m_abstract = nullptr;
    KivLogoWidget *m_picture = nullptr;
    QTimer *m_timeout = nullptr;
    CommonDataType::Notification m_notification;
    CommonDataType::PushRule m_rule;
    PushDigestKind m_kind;
    bool m_checkIcon = false;
    int m_id;
    int m_timeoutSeconds = 0;
    int m_secondMs = 1000;
};
