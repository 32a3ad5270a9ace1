// Rows of the login window's own lists: a container built around the root element of a row
// layout, taking the root's fixed size and outer spacing, with the root as its only child.
#pragma once

#include "control_utils.h"
#include "dialog_builder.h"

#include <QMargins>

template<class Item>
Item *MakeListItem(Tolv_DuiLib::CPaintManagerUI *manager, const QString &layout)
{
    Tolv_DuiLib::CDialogBuilder builder;
    Tolv_DuiLib::CControlUI *root = builder.Create(layout, nullptr, manager);
    if (!root)
        return nullptr;
    auto *item = new Item;
    item->SetFixedWidth(ToSkinUnits(manager, root->GetFixedWidth()));
    item->SetFixedHeight(ToSkinUnits(manager, root->GetFixedHeight()));
    const QMargins padding = root->GetPadding();
    item->SetPadding(QMargins(ToSkinUnits(manager, padding.left()), ToSkinUnits(manager, padding.top()),
                              ToSkinUnits(manager, padding.right()),
                              ToSkinUnits(manager, padding.bottom())));
    item->Add(root);
    return item;
}
