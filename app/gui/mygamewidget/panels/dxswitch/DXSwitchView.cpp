/*
 * Shows the DirectX switch as a button of fixed size whose text and menu come from its view model.
 * The view model is made at the end of the constructor, because its init() calls setDxText() at
 * once and needs the label. A click hands it a screen position, from which it places the menu.
 */
#include "DXSwitchView.h"

#include "LayoutUtil.h"

#include <QHBoxLayout>
#include <QLabel>

DXSwitchView::DXSwitchView(QWidget *parent, ViewParams params)
    : QPushButton(parent)
    , m_text(new QLabel(this))
    , m_blocker(this)
{
    setFixedSize(290, 32);
    setObjectName(QStringLiteral("DXSwitchView"));
    setStyleSheet(QStringLiteral(
        "#DXSwitchView {border-image: url(:/svg/svg/account/ic_switch_normal.svg);}"
        "#DXSwitchView:hover {border-image: url(:/svg/svg/account/ic_switch_hover.svg);}"
        "#DXSwitchView:pressed {border-image: url(:/svg/svg/account/ic_switch_press.svg);}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(Util::createFixedHSpacer(12, 0));
    m_text->setStyleSheet(
        QStringLiteral("font-size: 14px; font-weight: 400; "
                       "color: rgba(245, 245, 245, 1); background: transparent;"));
    layout->addWidget(m_text);
    layout->addItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
    auto *arrows = new QLabel(this);
    arrows->setFixedSize(16, 16);
    arrows->setStyleSheet(QStringLiteral("border-image: url(:/svg/svg/account/ic_switch.svg);"));
    layout->addWidget(arrows);
    layout->addItem(Util::createFixedHSpacer(12, 0));
    connect(this, &QPushButton::clicked, this,
            [this] { m_viewModel->showMenu(mapToGlobal(QPoint(0, 0)) + QPoint(290, -4)); });
    // A QSignalBlocker blocks from its construction, so the button has been silent since the
    // initializer list. Without this release, clicked() would not be emitted and the menu would
    // never open.
    setSignalsBlocked(false);
    m_viewModel = std::make_shared<DXSwitchViewModel>(this);
    m_viewModel->init(std::move(params));
}

void DXSwitchView::setSignalsBlocked(bool blocked)
{
    switchbutton::setSignalsBlocked(m_blocker, blocked);
}

void DXSwitchView::setDxText(const QString &text)
{
    m_text->setText(switchbutton::fitted(text, 205, 205));
}
