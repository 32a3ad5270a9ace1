// The notification list's placeholder: the empty list, the failed load with its retry button, or
// nothing while a retried first page is pending.
#pragma once

#include <QObject>
#include <QWidget>

#include <memory>

class QVBoxLayout;

class KivSpecialWidgetViewModel : public QObject
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setState(int state) = 0;
    };

    explicit KivSpecialWidgetViewModel(Delegate *delegate);

    // Connects the model's failure signal and starts in the Empty state.
    void setUp();

public slots:
    void onFailedOnDigestMessage();

private:
    Delegate *m_delegate;
};

class KivSpecialWidget : public QWidget, public KivSpecialWidgetViewModel::Delegate
{
    Q_OBJECT
public:
    enum SpecialState { Empty = 0, Failed = 1, Blank = 2 };

    explicit KivSpecialWidget(QWidget *parent = nullptr);
    ~KivSpecialWidget() override;

    // The current state shows its content; setting it again rebuilds nothing; an unknown state
    // empties the content and writes a debug line.
    void setState(int state) override;
    int state() const { return m_state; }

private:
    void showEmpty();
    void showFailed();
    void retry();

    std::shared_ptr<KivSpecialWidgetViewModel> m_viewModel;
    QVBoxLayout *m_innerLayout;
    int m_state = -1;
};
