/*
 * Builds the clickable match, the view-more row and the no-result row of the search panel. A match
 * row creates its own view model with itself as the delegate, asks it for the icon and gets the
 * decoded image back through setIcon; until then, or if the download fails, the icon label stays
 * blank. A click on a match goes to that view model, while the view-more row leaves its click to
 * whoever creates it.
 */
#include "KivMenuSearchResultItem.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// 12 of spacing, the 32 icon, 8 of spacing and 328 of text make 380, which leaves 12 of the
// 392-pixel row free on the right.
constexpr int kTextWidth = 328;

// The rules select by object name, so the hover background applies to the row itself and not to
// the labels inside it. arg replaces all three %1 markers with the one name.
const QString kRowStyle = QStringLiteral(
    "#%1{background: transparent; border: none;}"
    "#%1:hover, #%1:pressed{background: rgba(255, 255, 255, 20%);}");

void setupRow(QPushButton *row, const QString &name, int height)
{
    row->setObjectName(name);
    row->setStyleSheet(kRowStyle.arg(name));
    row->setFixedSize(392, height);
    row->setAttribute(Qt::WA_TranslucentBackground);
    row->setAttribute(Qt::WA_MouseTracking);
}

QHBoxLayout *bareRow(QWidget *widget)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel *textLabel(const std::string &text, const QString &colour)
{
    auto *label = new QLabel;
    label->setStyleSheet(
        QStringLiteral("font-size: 12px; font-weight: 400; border: none; color: %1;"
                       " background: transparent;")
            .arg(colour));
    label->setText(label->fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight,
                                                   kTextWidth));
    return label;
}

} // namespace

KivMenuSearchResultItem::KivMenuSearchResultItem(const SearchTopNItem &item, QWidget *parent)
    : QPushButton(parent)
    , m_iconLabel(new QLabel)
    , m_nameLabel(textLabel(item.display_name, QStringLiteral("#FFFFFF")))
    , m_subtitleLabel(textLabel(item.highlight_text, QStringLiteral("rgba(255, 255, 255, 70%)")))
    , m_item(item)
    , m_viewModel(std::make_shared<KivMenuSearchResultItemViewModel>(this))
{
    // The height of 52 must agree with kRowHeight in KivSearchResultMenu.cpp, which is multiplied
    // by the row count to size the panel.
    setupRow(this, QStringLiteral("menuSearchResultItem"), 52);
    QHBoxLayout *layout = bareRow(this);
    layout->addSpacing(12);
    auto *iconColumn = new QVBoxLayout;
    iconColumn->addStretch();
    m_iconLabel->setFixedSize(32, 32);
    m_iconLabel->setStyleSheet(QStringLiteral("border-radius: 4px; background: transparent;"));
    iconColumn->addWidget(m_iconLabel);
    iconColumn->addStretch();
    layout->addLayout(iconColumn);
    layout->addSpacing(8);
    auto *textColumn = new QVBoxLayout;
    textColumn->addStretch();
    textColumn->addWidget(m_nameLabel);
    textColumn->addSpacing(3);
    textColumn->addWidget(m_subtitleLabel);
    textColumn->addStretch();
    layout->addLayout(textColumn);

    m_viewModel->fetchIcon(item.icon);
    // m_item is the row's own copy, so a click does not depend on the search reply still existing.
    connect(this, &QPushButton::clicked, this, [this] { m_viewModel->action(m_item); });
}

void KivMenuSearchResultItem::setIcon(QImage image)
{
    m_iconLabel->setStyleSheet(QStringLiteral("border-radius: 4px; background: transparent;"));
    // An image of another size is stretched to the label's fixed 32 by 32 instead of being
    // cropped.
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setPixmap(QPixmap::fromImage(image));
}

KivMenuSearchResultMoreItem::KivMenuSearchResultMoreItem(QWidget *parent)
    : QPushButton(parent)
{
    // The height of 40 is counted in kMoreRowsExtra in KivSearchResultMenu.cpp; a change here
    // needs one there.
    setupRow(this, QStringLiteral("menuSearchResultMoreItem"), 40);
    QHBoxLayout *layout = bareRow(this);
    layout->addSpacing(12);
    auto *icon = new QLabel;
    icon->setFixedSize(18, 18);
    icon->setScaledContents(true);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    icon->setPixmap(QPixmap(QStringLiteral(":/svg/svg/ic/ic_search_result.svg")));
    layout->addWidget(icon);
    layout->addSpacing(8);
    auto *label = new QLabel(kivTr("view_more_result"));
    label->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 400; color: #F5F5F5;"
                                        " border: none; background: transparent;"));
    layout->addWidget(label);
    layout->addStretch();
}

// A plain widget rather than a button, so it has no click to handle; the panel that creates it
// sets its size.
KivMenuSearchResultEmptyItem::KivMenuSearchResultEmptyItem(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    QHBoxLayout *layout = bareRow(this);
    layout->addSpacing(12);
    auto *icon = new KivSvgWidget;
    icon->setFixedSize(18, 18);
    icon->load(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    auto *label = new QLabel(kivTr("no_search_result"));
    label->setStyleSheet(QStringLiteral(
        "font-size: 14px; color: rgba(255, 255, 255, 70%); border: none; background: transparent;"));
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addStretch();
}
