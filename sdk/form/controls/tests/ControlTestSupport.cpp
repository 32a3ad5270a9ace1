#include "ControlTestSupport.h"

#include "skin_source.h"
#include "tolv_skin.h"

using namespace Tolv_DuiLib;

namespace controltest {

ScopedControlSkin::ScopedControlSkin()
{
    SkinSource::Current().SetZip(EmbeddedSkinZip());
}

ScopedControlSkin::~ScopedControlSkin()
{
    SkinSource::Current().Clear();
}

void AddTestImages(CPaintManagerUI &pm)
{
    const std::tuple<const char *, QSize, QColor> images[] = {
        {"img/avatar.png", QSize(40, 40), QColor(0x33, 0x99, 0xFF)},
        {"img/icon_mail.png", QSize(20, 20), QColor(0xFF, 0x99, 0x00)},
        {"img/icon_alipay.png", QSize(28, 28), QColor(0x16, 0x77, 0xFF)},
        {"img/pay/pay_label_discount.png", QSize(16, 14), QColor(0xF5, 0x3F, 0x3F)},
        {"img/list_item_selected.png", QSize(8, 8), QColor(0xE6, 0xF0, 0xFF)},
    };
    for (const auto &[name, size, color] : images)
        pm.AddImage(QString::fromLatin1(name), kittest::PngBytes(size, color));
}

void Tree::Layout(QSize size)
{
    if (root)
        root->SetPos(QRect(QPoint(0, 0), size));
}

std::unique_ptr<Tree> Build(const QByteArray &xml, QSize size, int dpi)
{
    auto tree = std::make_unique<Tree>();
    tree->pm.SetDPI(dpi);
    CDialogBuilder builder;
    tree->root = builder.CreateFromXml(xml, &CDialogBuilderCallbackEx::Instance(), &tree->pm);
    if (tree->root) {
        tree->pm.AttachDialog(tree->root);
        tree->Layout(size);
    }
    return tree;
}

TEventUI Event(EventType type, CControlUI *sender, WPARAM key)
{
    TEventUI event;
    event.Type = type;
    event.pSender = sender;
    event.chKey = key;
    return event;
}

} // namespace controltest
