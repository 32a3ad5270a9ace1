/*
 * Builds a fixed-width dialog with a title, a dividing line and a scroll area holding one button
 * per item. The height is worked out once from the item count, so the item list is not meant to
 * change after construction. Two paths close it, both by hiding: the model's outside-click signal
 * and the loss of window activation.
 */
#include "KivQuickAccessDialog.h"

#include "ControlStyle.h"
#include "FlowLayout.h"
#include "KivQuickAccessItemWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

KivQuickAccessDialog::KivQuickAccessDialog(std::vector<QuickAccessItem> items, QWidget *parent)
    : KivDialog(parent, 0, 0, QMargins(16, 0, 16, 0), Qt::AlignLeft)
    , m_flow(new FlowLayout(-1, -1, -1))
    , m_items(std::move(items))
{
    // Counted from the member, because `items` has already been moved from.
    const int n = int(m_items.size());
    panel()->setObjectName(QStringLiteral("noRadiusDialogBackgroundWidget"));
    setFixedWidth(312);
    // Two items count as one row of 32 px, with odd counts rounded up: 5 items give 3 rows and 96
    // + 152 = 248. Eight items give 4 rows and 280, which is also the cap, so longer lists scroll.
    setFixedHeight(n > 8 ? 280 : (n + 1) / 2 * 32 + 152);
    contentLayout()->setContentsMargins(1, 0, 1, 1);

    auto *title = new QLabel(kivTr("quick_access_more_title"));
    title->setFixedHeight(26);
    title->setObjectName(QStringLiteral("quickAccessDialogTitle"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contentLayout()->addWidget(title);
    auto *line = new QLabel;
    line->setObjectName(QStringLiteral("lineLabel"));
    line->setStyleSheet(QStringLiteral(
        "#lineLabel{background-color: #141414;padding-left: 1px;padding-right: 1px;}"));
    line->setFixedHeight(1);
    contentLayout()->addWidget(line);

    m_flow->setContentsMargins(14, 16, 0, 16);
    m_flow->setSpacing(8);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("quickAccessScrollAreaContentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content->setStyleSheet(
        QStringLiteral("#quickAccessScrollAreaContentWidget{background-color:#242529;}"));
    content->setLayout(m_flow);
    m_scrollArea = new QScrollArea;
    m_scrollArea->setObjectName(QStringLiteral("quickAccessScrollArea"));
    // The content follows the viewport's width, so the flow wraps to it and only vertical
    // scrolling is needed.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setStyleSheet(
        QStringLiteral("#quickAccessScrollArea{border: none;background-color:#242529;}"));
    m_scrollArea->setWidget(content);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contentLayout()->addWidget(m_scrollArea);
    for (const QuickAccessItem &item : m_items)
        m_flow->addWidget(new KivQuickAccessItemWidget(item, nullptr, {}));
    adjustSize();

    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigClickOutside, this,
            &KivQuickAccessDialog::hide);
}

KivQuickAccessDialog::~KivQuickAccessDialog()
{
    qDebug() << "~KivQuickAccessDialog";
}

void KivQuickAccessDialog::changeEvent(QEvent *event)
{
    KivDialog::changeEvent(event);
    // The event also arrives when this dialog becomes active, so the active window is checked to
    // keep it from hiding as it opens. When another application takes over, `activeWindow` is null
    // and the dialog hides as well.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this)
        hide();
}
