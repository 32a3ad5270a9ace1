// The main window's friends strip: the friends page in a QML view, shown once it has loaded. The
// main window places it and shows or hides it; the strip never changes its own visibility.
#pragma once

#include "KivFriendsSidebarViewModel.h"

#include <QQuickWidget>
#include <QUrl>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class QmlCallBridge;
class QuickUtil;

class KivFriendsSidebar : public QWidget, public KivFriendsSidebarViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivFriendsSidebar(QWidget *parent = nullptr);
    ~KivFriendsSidebar() override;

    QQuickWidget *quickWidget() const { return m_quickWidget; }

signals:
    void sigLoadSource(QUrl url);

public slots:
    void onStatusChanged(QQuickWidget::Status status);

private:
    std::shared_ptr<KivFriendsSidebarViewModel> m_viewModel;
    QVBoxLayout *m_layout;
    QQuickWidget *m_quickWidget;
    QuickUtil *m_quickUtil;
    QmlCallBridge *m_callBridge;
};
