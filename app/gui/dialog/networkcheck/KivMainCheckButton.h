// The network check's big button: a start face, a turning animation while a run goes, and a
// retry face once any run of the shared network check has finished.
#pragma once

#include <QLabel>
#include <QObject>
#include <QWidget>

#include <memory>

class QPushButton;
class QStackedLayout;

class KivMainCheckButtonViewModel
    : public QObject,
      public std::enable_shared_from_this<KivMainCheckButtonViewModel>
{
    Q_OBJECT

public:
    static constexpr int kStartPage = 0;
    static constexpr int kRunningPage = 1;
    static constexpr int kRetryPage = 2;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setCurrentPage(int index) = 0;
    };

    explicit KivMainCheckButtonViewModel(Delegate *delegate) : m_delegate(delegate) {}

    void init();
    void onButtonClicked(int currentPage);

public slots:
    void onFinishDetection(int code);

private:
    int m_initialPage = kStartPage;
    Delegate *m_delegate = nullptr;
};

// The running face: the still picture with the turning rings over it.
class KivCheckAnimateWidget : public QLabel
{
    Q_OBJECT

public:
    explicit KivCheckAnimateWidget(QWidget *parent = nullptr);
};

class KivMainCheckButton : public QWidget, public KivMainCheckButtonViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivMainCheckButton(QWidget *parent = nullptr);
    ~KivMainCheckButton() override;

    void setCurrentPage(int index) override;

signals:
    void clicked();

private:
    void onClicked();

    QStackedLayout *m_pages = nullptr;
    std::shared_ptr<KivMainCheckButtonViewModel> m_viewModel;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_retryButton = nullptr;
    KivCheckAnimateWidget *m_animation = nullptr;
};
