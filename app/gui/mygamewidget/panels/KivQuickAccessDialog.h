// The quick-access items that do not fit the row, in a scrolling flow of buttons. It hides on
// a click outside the client's windows or when another window becomes active.
#pragma once

#include "GameEntryData.h"
#include "KivDialog.h"

#include <vector>

class FlowLayout;
class QScrollArea;

class KivQuickAccessDialog : public KivDialog
{
    Q_OBJECT

public:
    KivQuickAccessDialog(std::vector<QuickAccessItem> items, QWidget *parent);
    ~KivQuickAccessDialog() override;

    QScrollArea *scrollArea() const { return m_scrollArea; }

protected:
    void changeEvent(QEvent *event) override;

private:
    FlowLayout *m_flow;
    std::vector<QuickAccessItem> m_items;
    QScrollArea *m_scrollArea;
};
