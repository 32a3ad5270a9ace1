// The payment dialog's order polling: the order's state is asked every 2000 ms from the first
// load start of the payment page until it is final (1 and 2 unpaid, 3 paid). When the dialog is
// rejected after a paid order, the client opens the game's page.
#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <memory>

class KivPayDialogViewModel : public QObject,
                              public std::enable_shared_from_this<KivPayDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    static constexpr int kQueryIntervalMs = 2000;

    explicit KivPayDialogViewModel(Delegate *delegate);
    ~KivPayDialogViewModel() override;

    // Reads "gameId", "goodsId" and "orderId" (decimal texts) where present.
    void init(const QVariantMap &params);
    void startQuery();
    // The dialog was rejected: polling stops; a paid order releases the channel when needed and
    // switches to the game's page.
    void jumpToGame();

    bool isPaid() const { return m_paid; }
    bool isFinished() const { return m_finished; }
    const QTimer &queryTimer() const { return m_queryTimer; }
    // Tests shorten the interval.
    void setQueryInterval(int ms) { m_queryTimer.setInterval(ms); }

public slots:
    void onQueryTimeout();

private:
    void onOrderStatus(int status);

    Delegate *m_delegate;
    int m_gameId = 0;
    int m_goodsId = 0;
    int m_orderId = 0;
    QTimer m_queryTimer;
    bool m_paid = false;
    bool m_finished = false;
};
