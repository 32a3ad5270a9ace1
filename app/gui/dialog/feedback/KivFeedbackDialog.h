// The feedback pages (the form, the player's reports, a question's detail) in a web view inside a
// dialog. While the dialog exists its view is the one the feedback adapter talks to; each
// navigation asks the adapter for the page's address, and the back button walks the view's
// history.
#pragma once

#include "KivDialog.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

class CefViewWidget;
class QVBoxLayout;

class KivFeedbackDialogViewModel : public QObject,
                                   public std::enable_shared_from_this<KivFeedbackDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivFeedbackDialogViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {
    }

private:
    Delegate *m_delegate;
};

class KivFeedbackDialog : public KivDialog, public KivFeedbackDialogViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivFeedbackDialog(QWidget *parent = nullptr);
    ~KivFeedbackDialog() override;

    // Shows `page` (0: the main form) with `params`; an empty address keeps the current page.
    void navigateTo(int page, std::map<std::string, std::string> params);

    CefViewWidget *webView() const { return m_webView; }

public slots:
    void onLoaded();
    void loadError();
    void backBtnClick();

private:
    std::shared_ptr<KivFeedbackDialogViewModel> m_viewModel;
    QWidget *m_container;
    QVBoxLayout *m_containerLayout;
    CefViewWidget *m_webView;
};
