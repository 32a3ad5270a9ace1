// The button of one quick-access item: it opens the item's address, or, for an item with a
// QR-code picture, a menu with the picture and the item's links.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"
#include "menu/KivMenu.h"
#include "svgbutton/KivBasePushButton.h"

#include <QPointer>

class QLabel;

class KivQuickAccessItemWidget : public KivBasePushButton
{
    Q_OBJECT

public:
    KivQuickAccessItemWidget(QuickAccessItem item, QWidget *parent, ViewParams params);
    ~KivQuickAccessItemWidget() override;

    // Null for an item without a QR-code picture.
    KivMenuClickWidget *menu() const { return m_menu; }
    QLabel *nameLabel() const { return m_name; }

private:
    QuickAccessItem m_item;
    QPointer<KivMenuClickWidget> m_menu;
    QLabel *m_name = nullptr;
};
