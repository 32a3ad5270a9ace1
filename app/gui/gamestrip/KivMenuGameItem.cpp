#include "KivMenuGameItem.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kItemHeight = 40;
constexpr int kTextWidth = 160;

} // namespace

KivMenuGameItem::KivMenuGameItem(const GameItemInfo &record, QWidget *parent,
                                 const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_nameLabel(new QLabel(this))
    , m_record(record)
{
    setObjectName(QStringLiteral("menuGameItem"));
    setCheckable(true);
    setFixedHeight(kItemHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_nameLabel);
    applyCheckedStyle(false);
}

KivMenuGameItem::~KivMenuGameItem() = default;

void KivMenuGameItem::applyCheckedStyle(bool checked)
{
    setChecked(checked);
    setStyleSheet(checked ? QStringLiteral("#menuGameItem{border:none;border-radius:4px;"
                                           "background:rgba(255,255,255,10%);}"
                                           "QLabel{color:#FFFFFF;font-size:14px;}")
                          : QStringLiteral("#menuGameItem{border:none;border-radius:4px;"
                                           "background:transparent;}"
                                           "#menuGameItem:hover{background:rgba(255,255,255,6%);}"
                                           "QLabel{color:rgba(255,255,255,70%);font-size:14px;}"));
}

void KivMenuGameItem::setElidedName(const QString &name)
{
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, kTextWidth));
}
