/*
 * Shows one of two stacked pages, the collapsed button at index 0 and the search field at index 1.
 * A click on the button brings the field forward, and after that the field's focus signal picks
 * the page. The games model's roll signals hide or show the whole view and hand the same flag on
 * to the field. The button has to be added to the stack before the field, because the pages are
 * chosen by number.
 */
#include "KivSearchView.h"

#include "ControlStyle.h"
#include "KivSearch.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SearchResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

#include <spdlog/spdlog.h>

KivSearchView::KivSearchView(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    // The art has to be registered before the style sheets can load their :/svg paths.
    initSearchResources();
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("searchView"));
    setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    setCursor(Qt::PointingHandCursor);

    setupNormalStateWidget();
    setupPressedStateWidget();
    SPDLOG_INFO("[se] init normal state index");
    m_stack->setCurrentIndex(0);
    // Both signals lead to the same slot, whose flag alone decides between hiding and showing.
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigBeginRolledUpAnimate, this, &KivSearchView::onRollup);
        connect(games.get(), &MyGamesModel::sigRolledUp, this, &KivSearchView::onRollup);
    }
}

void KivSearchView::setupNormalStateWidget()
{
    m_normalButton = new QPushButton;
    m_normalButton->setFixedSize(160, 32);
    m_normalButton->setObjectName(QStringLiteral("normalStateWig"));
    m_normalButton->setStyleSheet(QStringLiteral(
        "#normalStateWig{border: none; image: url(:/svg/svg/ic/ic_search_normal.svg);}"
        "#normalStateWig:hover, #normalStateWig:pressed{"
        " image: url(:/svg/svg/ic/ic_search_hover.svg);}"));
    auto *layout = new QHBoxLayout(m_normalButton);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The fixed 36 px gap sets where the label starts; the expanding spacer after it takes the
    // rest of the width, so the label stays left.
    layout->addSpacerItem(new QSpacerItem(36, 1, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto *label = new QLabel(kivTr("zorva_search"));
    label->setStyleSheet(QStringLiteral(
        "font-size: 14px; border: none; color: rgba(255, 255, 255, 70%); background: transparent;"));
    layout->addWidget(label);
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(m_normalButton);
    connect(m_normalButton, &QPushButton::clicked, this, [this] {
        SPDLOG_INFO("[se] switch to pressed state index");
        if (m_stack && m_field)
            m_stack->setCurrentIndex(1);
    });
}

void KivSearchView::setupPressedStateWidget()
{
    if (!m_field)
        m_field = new KivSearch;
    m_stack->addWidget(m_field);
    // Losing the focus brings index 0 back. Gaining it after a click on the button sets index 1
    // again, which changes nothing.
    connect(m_field, &KivSearch::sigFocus, this, [this](bool in) {
        if (!m_stack || !m_normalButton || !m_field)
            return;
        SPDLOG_INFO("[se] switch to {} state index", in ? "pressed" : "normal");
        m_stack->setCurrentIndex(in ? 1 : 0);
    });
}

void KivSearchView::onRollup(bool isRollup)
{
    SPDLOG_INFO("[se] roll {}", isRollup ? "up" : "down");
    toHide(isRollup);
}

void KivSearchView::toHide(bool hide)
{
    SPDLOG_INFO("[se] will {} search", hide ? "hide" : "show");
    setVisible(!hide);
    if (m_field)
        m_field->toHide(hide);
}
