#include "method_grid.h"

#include "control_utils.h"
#include "dialog_builder.h"
#include "rich_text.h"

#include <QHash>

using namespace Tolv_DuiLib;

namespace {

constexpr int kCommentLift = 8; // name and comment move up together to sit centred
constexpr int kTagTextMargin = 16;

// A tile layout built with the grid's paint manager; null when it cannot be built.
CControlUI *BuildTile(const CTileLayoutUI &grid, const QString &layout)
{
    CDialogBuilder builder;
    return builder.Create(layout, nullptr, grid.GetManager());
}

void LiftFloat(CControlUI *control, int dy)
{
    if (control)
        control->SetFloatPos(control->GetFloatPos().translated(0, -dy));
}

} // namespace

std::optional<QString> GetPayMethodIconByName(const std::string &key)
{
    static const QHash<QByteArray, QString> icons{
        {"alipayqr", QStringLiteral("img/icon_alipayScan.png")},
        {"weixinpayqr", QStringLiteral("img/icon_wechatScan.png")},
        {"tenpayqr", QStringLiteral("img/icon_qqPay.png")},
        {"ecard", QStringLiteral("img/icon_PointCard.png")},
        {"alipay", QStringLiteral("img/icon_alipay.png")},
        {"weixinpay", QStringLiteral("img/icon_wechatPay.png")},
        {"epay", QStringLiteral("img/icon_OrlimarPay.png")},
        {"mobilecard", QStringLiteral("img/icon_phoneChargeCard.png")},
        {"douyinpayqr", QStringLiteral("img/icon_douyinpayqr.png")},
        {"epayqr", QStringLiteral("img/icon_OrlimarScan.png")},
    };
    const auto found = icons.constFind(QByteArray::fromStdString(key));
    if (found == icons.constEnd())
        return std::nullopt;
    return *found;
}

// --- CPayMethodGridUI

void CPayMethodGridUI::AddMethod(PayMethodItem item, bool selected)
{
    CControlUI *tile = BuildTile(*this, QStringLiteral("layout/pay_method_grid_item.xml"));
    if (!tile)
        return;
    item.option = FindChild<COptionUI>(tile, QStringLiteral("paymethodoption"));
    if (item.option)
        item.option->Selected(selected, false);

    auto *name = FindChild<CLabelUI>(tile, QStringLiteral("paymethodname"));
    auto *comment = FindChild<CLabelUI>(tile, QStringLiteral("paymethodcomment"));
    if (item.comment.isEmpty()) {
        if (comment)
            comment->SetVisible(false);
    } else {
        // Float positions are in skin units: the window scales the lift with everything else.
        LiftFloat(name, kCommentLift);
        LiftFloat(comment, kCommentLift);
    }
    if (name)
        name->SetText(item.name);
    if (comment)
        comment->SetText(item.comment);

    CControlUI *logo = FindChild(tile, QStringLiteral("paymethodlogo"));
    if (logo) {
        if (const std::optional<QString> icon = GetPayMethodIconByName(item.key))
            logo->SetBkImage(*icon);
        if (!item.iconUrl.empty() && m_iconLoader)
            m_iconLoader(logo, item.iconUrl,
                         QStringLiteral("payicon_") + QString::fromStdString(item.key));
    }

    ApplyMethodTag(m_pManager, FindChild<CLabelUI>(tile, QStringLiteral("paymethodtag")),
                   item.tagText, item.tagKind, 6);
    Add(tile);
    m_items.push_back(std::move(item));
}

PayMethodItem CPayMethodGridUI::GetSelection() const
{
    for (const PayMethodItem &item : m_items) {
        if (item.option && item.option->IsSelected())
            return item;
    }
    return {};
}

void CPayMethodGridUI::SelectByKey(const std::string &key)
{
    for (const PayMethodItem &item : m_items) {
        if (item.key == key && item.option)
            item.option->Activate();
    }
}

void CPayMethodGridUI::Clear()
{
    RemoveAll();
    m_items.clear();
}

int CPayMethodGridUI::FitHeight()
{
    return FitTileRows(*this, int(m_items.size()));
}

int FitTileRows(CTileLayoutUI &grid, int count)
{
    if (count <= 0)
        return grid.GetFixedHeight();
    const int columns = std::max(grid.GetColumns(), 1);
    const int rows = (count - 1) / columns;
    const int itemHeight = grid.GetItemSize().height();
    const int height = itemHeight + rows * (itemHeight + grid.GetChildPadding());
    SetFixedHeightPixels(grid, height);
    return height;
}

void ApplyMethodTag(CPaintManagerUI *manager, CLabelUI *tag, const QString &text,
                    const QString &kind, int corner)
{
    if (!tag)
        return;
    if (text.isEmpty()) {
        tag->SetVisible(false);
        return;
    }
    tag->SetText(text);
    if (kind.isEmpty())
        return;
    const QString image = kind == QLatin1String("discount")
                              ? QStringLiteral("img/pay/pay_label_discount.png")
                              : QStringLiteral("img/pay/pay_label_recommend.png");
    tag->SetBkColor(0);
    tag->SetBkImage(QStringLiteral("file='%1' corner='%2,%2,%2,%2'").arg(image).arg(corner));
    const int width = MeasureTextWidth(manager, tag->GetFont(), text, false);
    tag->SetFixedWidth(ToSkinUnits(manager, width) + kTagTextMargin);
}

// --- CVerifyMethodGridUI

void CVerifyMethodGridUI::AddMethod(const VerifyMethodItem &item, bool selected)
{
    CControlUI *tile = BuildTile(*this, QStringLiteral("layout/pay_verify_method_grid_item.xml"));
    if (!tile)
        return;
    auto *option = FindChild<COptionUI>(tile, QStringLiteral("payverifymethodoption"));
    if (option)
        option->Selected(selected, false);
    if (CControlUI *name = FindChild(tile, QStringLiteral("payverifymethodname")))
        name->SetText(item.name);
    static const char *const logos[]
        = {"img/icon_mobile_verify.png", "img/icon_safety_card_verify.png",
           "img/icon_sorrel_verify.png"};
    CControlUI *logo = FindChild(tile, QStringLiteral("payverifymethodlogo"));
    if (logo && item.kind >= 0 && item.kind < 3)
        logo->SetBkImage(QString::fromLatin1(logos[item.kind]));
    Add(tile);
    m_items.push_back(item);
    m_options.push_back(option);
}

VerifyMethodItem CVerifyMethodGridUI::GetSelection() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_options[i] && m_options[i]->IsSelected())
            return m_items[i];
    }
    return {};
}

void CVerifyMethodGridUI::RemoveAll()
{
    CTileLayoutUI::RemoveAll();
    m_items.clear();
    m_options.clear();
}
