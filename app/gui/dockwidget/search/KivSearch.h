// The search field: it searches once the typing paused for 300 ms, at once on Enter or the search
// icon, and widens to 400 px while it has the focus. Losing the focus clears it.
#pragma once

#include "KivSearchViewModel.h"

#include <QLineEdit>

#include <memory>

class QAction;
class QTimer;

class KivSearch : public QLineEdit, public KivSearchViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivSearch(QWidget *parent = nullptr);
    ~KivSearch() override;

    KivSearchViewModel *viewModel() const { return m_viewModel.get(); }
    QAction *clearAction() const { return m_clearAction; }
    QAction *searchAction() const { return m_searchAction; }
    // Closes the result panel (the games strip rolls).
    void toHide(bool hide);
    // How long typing must pause before a search starts; 300 ms.
    void setInputDelay(int milliseconds) { m_inputDelay = milliseconds; }

signals:
    void searchTriggered(QString text, bool isFromEnterKey);
    void searchIconClicked();
    void cleared();
    void sigFocus(bool in);

public slots:
    void onTimeout();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setupUi();
    void setupConnect();
    void clearText();

    QAction *m_searchAction = nullptr;
    QAction *m_clearAction = nullptr;
    std::shared_ptr<KivSearchViewModel> m_viewModel;
    QTimer *m_inputTimer = nullptr;
    int m_inputDelay = 300;
};
