#include "ControlTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace Tolv_DuiLib;

namespace controltest {

kittest::SkinFiles SkinFiles()
{
    kittest::SkinFiles files;
    const QDir skin(QCoreApplication::applicationDirPath() + QStringLiteral("/control-skin"));
    QDirIterator it(skin.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.emplace_back(skin.relativeFilePath(file.fileName()), file.readAll());
    }
    files.emplace_back(QStringLiteral("img/avatar.png"),
                       kittest::PngBytes(QSize(40, 40), QColor(0x33, 0x99, 0xFF)));
    files.emplace_back(QStringLiteral("img/icon_mail.png"),
                       kittest::PngBytes(QSize(20, 20), QColor(0xFF, 0x99, 0x00)));
    files.emplace_back(QStringLiteral("img/icon_alipay.png"),
                       kittest::PngBytes(QSize(28, 28), QColor(0x16, 0x77, 0xFF)));
    files.emplace_back(QStringLiteral("img/pay/pay_label_discount.png"),
                       kittest::PngBytes(QSize(16, 14), QColor(0xF5, 0x3F, 0x3F)));
    files.emplace_back(QStringLiteral("img/list_item_selected.png"),
                       kittest::PngBytes(QSize(8, 8), QColor(0xE6, 0xF0, 0xFF)));
    return files;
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
    tree->root = builder.CreateFromXml(xml, &tree->callback, &tree->pm);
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
