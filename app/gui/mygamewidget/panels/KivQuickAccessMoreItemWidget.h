// The "more" button at the end of the quick-access row: it opens the dialog with the items that
// do not fit, made on the first click and reused.
#pragma once

#include "GameEntryData.h"
#include "KivQuickAccessDialog.h"
#include "ViewParams.h"
#include "svgbutton/KivBasePushButton.h"

#include <QPointer>

#include <vector>

class KivQuickAccessMoreItemWidget : public KivBasePushButton
{
    Q_OBJECT

public:
    KivQuickAccessMoreItemWidget(std::vector<QuickAccessItem> items, QWidget *parent,
                                 ViewParams params);
    ~KivQuickAccessMoreItemWidget() override;

    KivQuickAccessDialog *dialog() const { return m_dialog; }

public slots:
    // Above the button, its right edge 50 px right of the button's.
    void showMoreDialog();

private:
    std::vector<QuickAccessItem> m_items;
    QPointer<KivQuickAccessDialog> m_dialog;
};
