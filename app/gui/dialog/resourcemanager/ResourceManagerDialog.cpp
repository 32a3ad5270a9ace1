/*
 * Builds the widget tree and keeps it in step with the view model, which holds the package states
 * while this class draws them. A card choice travels from the card's signal through onCardChoice
 * to the view model and comes back as fresh card data and totals. Download progress takes a
 * shorter way, through onCardProgress to a single card. Both ways meet at the Apply button, whose
 * state depends on the view model's pending changes and on the m_insufficientSpace flag kept from
 * the last overview.
 */
#include "ResourceManagerDialog.h"

#include "KivMainViewManager.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ResourceCardWidget.h"
#include "ResourceDeleteConfirmDialog.h"
#include "SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCardsPerRow = 2;

QString gib(std::int64_t bytes)
{
    // Dividing as double keeps the fraction: half of kBytesPerGiB prints as "0.5", where integer
    // division would give 0.
    return QString::number(static_cast<double>(bytes) / kBytesPerGiB, 'f', 1);
}

// look is the stem of a button image set: "second_button" leads to second_button_normal.png,
// second_button_hover.png and second_button_pressed.png. With withDisabled the set also needs a
// _disable image, and the font weight is left out of the base rule.
QString imageButtonStyle(const char *look, bool withDisabled)
{
    const QString base = QStringLiteral(":/kestrune/icon/kestrune/setting/") + QLatin1String(look);
    QString style
        = QStringLiteral("QPushButton { border-image: url(%1_normal.png); color: #FFFFFF; border: "
                         "none; font-size: 16px;%2 }"
                         " QPushButton:hover { border-image: url(%1_hover.png); }"
                         " QPushButton:pressed { border-image: url(%1_pressed.png); }")
              .arg(base, withDisabled ? QString() : QStringLiteral(" font-weight: 400;"));
    if (withDisabled)
        style += QStringLiteral(" QPushButton:disabled { border-image: url(%1_disable.png); color: "
                                "#000000; }")
                     .arg(base);
    return style;
}

// The selected look comes from the argument, not from a :checked rule, so a change of the checked
// state must be followed by setting this sheet again, as selectTab does.
QString tabStyle(bool selected)
{
    if (selected)
        return QStringLiteral(
            "QPushButton { border-image: "
            "url(:/kestrune/icon/kestrune/setting/tab_select_normal.png);"
            " color: #ffc89c; border: none; font-size: 19px; font-weight: 400; }"
            " QPushButton:hover { border-image: "
            "url(:/kestrune/icon/kestrune/setting/tab_select_hover.png); color: #ffd6b3; }"
            " QPushButton:pressed { border-image: "
            "url(:/kestrune/icon/kestrune/setting/tab_select_pressed.png); color: #ffd6b3; }");
    return QStringLiteral(
        "QPushButton { background: transparent; color: #999999; border: none; font-size: 19px;"
        " font-weight: 400; }"
        " QPushButton:hover { color: #CCCCCC; } QPushButton:pressed { color: #ffd6b3; }");
}

// Required and downloaded packages count as present; waiting, downloading and pending-delete ones
// count only in the total. One required, two downloaded and two waiting records give "3/5". The
// result is HTML, so its label needs the rich text format.
QString countText(const std::vector<ResourceCardInfo> &records)
{
    const auto present = std::count_if(records.begin(), records.end(), [](const auto &record) {
        return record.action == CardActionState::kCardRequired
               || record.action == CardActionState::kCardDownloaded;
    });
    return QStringLiteral("<span style='color:#000000;'>%1</span><span "
                          "style='color:#757575;'>/%2</span>")
        .arg(present)
        .arg(records.size());
}

void addFixedHeight(QBoxLayout *layout, int height)
{
    layout->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// The height is a preferred size, not a minimum: an Expanding spacer can grow past it and can
// shrink to 0 when the layout is tight.
void addStretchHeight(QBoxLayout *layout, int height)
{
    layout->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void addFixedWidth(QBoxLayout *layout, int width)
{
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

void addStretchWidth(QBoxLayout *layout, int width)
{
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// Takes every item out of the layout: widgets are hidden at once and deleted later, nested
// layouts emptied alike.
void emptyLayout(QLayout *layout)
{
    // takeAt hands over ownership of the item, hence the delete at the end of the loop. The
    // remaining items move up, so index 0 is right until the layout is empty and null ends the
    // loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Deferred deletion waits for the event loop; without hiding, the old widgets would
            // stay visible next to their replacements until then.
            widget->hide();
            // A rebuild can start inside a signal sent by one of the cards being removed. Deleting
            // the sender at once would let its signal code continue on a dead object.
            widget->deleteLater();
        }
        if (QLayout *nested = item->layout())
            emptyLayout(nested);
        delete item;
    }
}

} // namespace

ResourceManagerDialog::ResourceManagerDialog(int appId, QWidget *parent)
    : FullDialogBase(parent, 16, 60, QMargins(20, 16, 29, 16), Qt::AlignLeft, getMainWindow(), true)
    , m_viewModel(std::make_shared<ResourceManagerDialogViewModel>(this))
    , m_appId(appId)
{
    initSettingsArt();
    setAttribute(Qt::WA_DeleteOnClose);
    setContentSize(811, 500);

    contentLayout()->setAlignment(Qt::AlignTop);
    auto *mainRow = new QHBoxLayout;
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    contentLayout()->addLayout(mainRow);
    mainRow->addWidget(newTabColumn());
    // The cards and labels are dark text of the title's light look: they lie on parchment, not
    // on the frame's dark ground the tab column shares.
    auto *page = new QWidget;
    // The name serves the id selector below, which limits background and rounded corners to this
    // widget. A rule without a selector would also reach the labels and buttons inside it.
    page->setObjectName(QStringLiteral("resourceContent"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(
        QStringLiteral("#resourceContent { background: #f3eee5; border-radius: 6px; }"));
    auto *right = new QVBoxLayout(page);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    mainRow->addWidget(page, 1);

    m_scrollArea = new QScrollArea;
    m_scrollArea->setFixedHeight(327);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars hidden, the mouse wheel still scrolls, and the tab buttons move the view
    // through ensureWidgetVisible.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(
        QStringLiteral("\n\t\tQScrollArea { border: none; background: transparent; }\n\t"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollContent"));
    content->setStyleSheet(QStringLiteral("\n\t\t#scrollContent {background: transparent;}\n\t"));
    m_scrollLayout = new QVBoxLayout(content);
    m_scrollLayout->setContentsMargins(36, 6, 29, 17);
    m_scrollLayout->setSpacing(9);
    m_coreSection = newSection(QStringLiteral("核心资源"));
    m_extendedSection = newSection(QStringLiteral("扩展资源"));
    m_scrollLayout->addWidget(m_coreSection.widget);
    m_scrollLayout->addWidget(m_extendedSection.widget);
    // The stretch takes up spare height, so that short sections stay at the top instead of
    // spreading out.
    m_scrollLayout->addStretch();
    // The scroll area takes ownership of content. QScrollArea needs the widget's layout to be in
    // place before this call.
    m_scrollArea->setWidget(content);
    right->addWidget(m_scrollArea, 1);
    right->addLayout(newBottomArea());

    // Cuts any direct link from the close button to reject. If one stayed, a click would dismiss
    // the dialog regardless of pending choices, and the question asked by onCloseClicked would
    // have no effect.
    disconnect(closeButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(closeButton(), &QPushButton::clicked, this, &ResourceManagerDialog::onCloseClicked);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { m_viewModel->applyChanges(); });
    connect(m_coreTab, &QPushButton::clicked, this, [this] {
        selectTab(true);
        m_scrollArea->ensureWidgetVisible(m_coreSection.widget, 0, 0);
    });
    connect(m_extendedTab, &QPushButton::clicked, this, [this] {
        selectTab(false);
        m_scrollArea->ensureWidgetVisible(m_extendedSection.widget, 0, 0);
    });
    // Leaves through closeDialog, so pending choices are dropped here without a question.
    connect(m_diskButton, &QPushButton::clicked, this, [this] {
        emit ModelProvider::getModel<MyGamesModel>()->sigT559AnimateMenuClick();
        closeDialog();
    });

    // Must stay the last step: init calls onOverview and the card callbacks before it returns, and
    // these write to the labels, sections and Apply button created above.
    m_viewModel->init(appId);
}

ResourceManagerDialog::~ResourceManagerDialog()
{
    // Comes first so that the view model drops its delegate pointer and its connections. Another
    // holder of the shared pointer can then no longer cause calls into a half-destroyed dialog.
    m_viewModel->shutdown();
    // The vectors do not own the cards, which are destroyed with their Qt parents; clearing only
    // drops the pointers.
    m_coreCards.clear();
    m_extendedCards.clear();
    m_viewModel.reset();
}

QWidget *ResourceManagerDialog::newTabColumn()
{
    m_tabColumn = new QWidget;
    m_tabColumn->setFixedWidth(216);
    auto *layout = new QVBoxLayout(m_tabColumn);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Checked state and style sheet come from the same flag, so they start out in agreement. The
    // core tab starts selected because its section is at the top of the scroll area.
    const auto newTab = [](const QString &text, bool checked) {
        auto *tab = new QPushButton(text);
        tab->setFixedSize(162, 34);
        tab->setCheckable(true);
        tab->setChecked(checked);
        tab->setStyleSheet(tabStyle(checked));
        return tab;
    };
    m_coreTab = newTab(QStringLiteral("核心资源"), true);
    m_extendedTab = newTab(QStringLiteral("扩展资源"), false);
    addFixedHeight(layout, 126);
    layout->addWidget(m_coreTab, 0, Qt::AlignHCenter);
    addFixedHeight(layout, 15);
    layout->addWidget(m_extendedTab, 0, Qt::AlignHCenter);
    layout->addStretch();
    return m_tabColumn;
}

// Returns pointers to the parts that change later: cardLayout, which fillSection fills, and
// countLabel. The section widget has no parent yet, so the caller must add it to a layout to give
// it an owner.
ResourceManagerDialog::Section ResourceManagerDialog::newSection(const QString &title)
{
    Section section;
    section.widget = new QWidget;
    auto *layout = new QVBoxLayout(section.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(
        QStringLiteral("\n\t\tcolor: #000000;\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t")
            .arg(19));
    header->addWidget(titleLabel);
    // An empty record list shows "0/0" until the first fillSection.
    section.countLabel = new QLabel(countText({}));
    section.countLabel->setTextFormat(Qt::RichText);
    section.countLabel->setStyleSheet(
        QStringLiteral("\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t").arg(19));
    header->addWidget(section.countLabel);
    header->addStretch();
    layout->addLayout(header);
    auto *divider = new QLabel;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("\n\t\tbackground-color: rgba(0, 0, 0, 15%);\n\t"));
    layout->addWidget(divider);
    auto *cardArea = new QWidget;
    section.cardLayout = new QVBoxLayout(cardArea);
    section.cardLayout->setContentsMargins(0, 0, 0, 0);
    section.cardLayout->setSpacing(6);
    layout->addWidget(cardArea);
    return section;
}

// The returned layout belongs to no widget yet; its labels and buttons are adopted when the
// constructor adds it to the page's layout. Both labels stay empty until onOverview writes them.
QLayout *ResourceManagerDialog::newBottomArea()
{
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(36, 0, 29, 0);
    addStretchHeight(bottom, 25);
    const auto newLabel = [](const char *style) {
        auto *label = new QLabel;
        label->setTextFormat(Qt::RichText);
        label->setStyleSheet(QString::fromLatin1(style).arg(16));
        return label;
    };
    m_resourcesLabel = newLabel("\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t");
    m_diskLabel
        = newLabel("\n\t\tfont-size: %1px;\n\t\tfont-weight: 400;\n\t\tcolor: #3c3c3c;\n\t");
    auto *resourcesRow = new QHBoxLayout;
    resourcesRow->addWidget(m_resourcesLabel);
    bottom->addLayout(resourcesRow);
    addFixedHeight(bottom, 3);
    auto *diskRow = new QHBoxLayout;
    diskRow->addWidget(m_diskLabel);
    bottom->addLayout(diskRow);
    addFixedHeight(bottom, 6);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    addStretchWidth(buttons, 25);
    m_diskButton = new QPushButton(QStringLiteral("磁盘管理"));
    m_diskButton->setFixedSize(173, 35);
    m_diskButton->setStyleSheet(imageButtonStyle("second_button", false));
    buttons->addWidget(m_diskButton);
    addFixedWidth(buttons, 27);
    m_applyButton = new QPushButton(QStringLiteral("应用"));
    m_applyButton->setFixedSize(173, 35);
    m_applyButton->setStyleSheet(imageButtonStyle("first_button_edited", true));
    // Stays off until updateApplyButton finds both a pending change and enough space.
    m_applyButton->setEnabled(false);
    buttons->addWidget(m_applyButton);
    addFixedWidth(buttons, 0);
    bottom->addLayout(buttons);
    addStretchHeight(bottom, 25);
    return bottom;
}

// A click toggles a checkable button by itself, so clicking the tab that is already selected would
// uncheck it. Setting both buttons restores exactly one checked tab. setChecked does not emit
// clicked, so the handlers are not entered again.
void ResourceManagerDialog::selectTab(bool core)
{
    m_coreTab->setChecked(core);
    m_coreTab->setStyleSheet(tabStyle(core));
    m_extendedTab->setChecked(!core);
    m_extendedTab->setStyleSheet(tabStyle(!core));
}

// When keys and order are unchanged, the existing cards only get new data, which keeps the card
// whose click may have caused this call. Any other difference rebuilds all rows.
void ResourceManagerDialog::fillSection(Section &section, std::vector<ResourceCardWidget *> &cards,
                                        const std::vector<ResourceCardInfo> &records)
{
    // The sizes are compared before std::equal, which walks records for the length of cards and
    // would otherwise run past a shorter list. Two empty lists take the rebuild branch, which then
    // creates nothing.
    const bool sameKeys
        = !cards.empty() && cards.size() == records.size()
          && std::equal(cards.begin(), cards.end(), records.begin(),
                        [](const ResourceCardWidget *card, const ResourceCardInfo &record) {
                            return card->key() == QString::fromStdString(record.key);
                        });
    if (sameKeys) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            cards[i]->setData(records[i]);
    } else {
        emptyLayout(section.cardLayout);
        // The row widgets scheduled for deletion above take their cards with them; Qt then
        // discards the requests made here. Clearing the vector keeps onCardProgress from meeting
        // old cards.
        for (ResourceCardWidget *card : cards)
            card->deleteLater();
        cards.clear();
        QHBoxLayout *row = nullptr;
        // Handing the row to rowWidget makes its cards children of that widget, which gives them
        // an owner. Resetting row makes the next record start a new one.
        const auto wrapRow = [&] {
            auto *rowWidget = new QWidget;
            rowWidget->setLayout(row);
            section.cardLayout->addWidget(rowWidget);
            row = nullptr;
        };
        for (const ResourceCardInfo &record : records) {
            if (!row) {
                row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(14);
            }
            auto *card = new ResourceCardWidget;
            card->setData(record);
            cards.push_back(card);
            connect(card, &ResourceCardWidget::sigNextActionState, this,
                    &ResourceManagerDialog::onCardChoice);
            row->addWidget(card);
            // count() sees only cards here, since the padding is added after the loop. Five
            // records give rows of 2, 2 and 1.
            if (row->count() == kCardsPerRow)
                wrapRow();
        }
        if (row) {
            // A single last card gets an empty slot of card width and a stretch beside it, so that
            // it stays in the left column.
            addFixedWidth(row, ResourceCardWidget::kCardWidth);
            row->addStretch();
            wrapRow();
        }
    }
    section.countLabel->setText(countText(records));
}

void ResourceManagerDialog::onCoreCards(const std::vector<ResourceCardInfo> &cards)
{
    fillSection(m_coreSection, m_coreCards, cards);
}

void ResourceManagerDialog::onExtendedCards(const std::vector<ResourceCardInfo> &cards)
{
    fillSection(m_extendedSection, m_extendedCards, cards);
}

void ResourceManagerDialog::onOverview(std::int64_t selectedBytes, std::int64_t totalBytes,
                                       std::int64_t freeBytes, bool insufficientSpace)
{
    // Stored before updateApplyButton reads it below; later card choices rely on it too.
    m_insufficientSpace = insufficientSpace;
    m_resourcesLabel->setText(
        QStringLiteral("<span style='color:#3c3c3c;'>%1</span><span "
                       "style='color:#8c5823;'>%2</span><span style='color:#757575;'>/%3G</span>")
            .arg(QStringLiteral("当前资源："), gib(selectedBytes), gib(totalBytes)));
    // The figure is the current free space, not what would remain after applying. Only the colour
    // and the suffix reflect the pending choices.
    if (insufficientSpace)
        m_diskLabel->setText(QStringLiteral("<span style='color:#3c3c3c;'>%1</span><span "
                                            "style='color:#994242;'>%2G%3</span>")
                                 .arg(QStringLiteral("磁盘剩余空间："), gib(freeBytes),
                                      QStringLiteral("（空间不足）")));
    else
        m_diskLabel->setText(QStringLiteral("<span style='color:#3c3c3c;'>%1</span><span "
                                            "style='color:#2d7048;'>%2G</span>")
                                 .arg(QStringLiteral("磁盘剩余空间："), gib(freeBytes)));
    updateApplyButton();
}

// percent runs from 0 to 100. The first match ends the search, which is enough because the view
// model keeps a key in one section only. A key without a card is ignored.
void ResourceManagerDialog::onCardProgress(const QString &key, int cardCode, float percent)
{
    for (const auto *cards : {&m_coreCards, &m_extendedCards}) {
        for (ResourceCardWidget *card : *cards) {
            if (card->key() == key) {
                card->setProgress(cardCode, percent);
                return;
            }
        }
    }
}

// exec runs its own event loop, so progress callbacks still arrive while the question is open.
// Rejecting it leaves the dialog and the choices as they were.
void ResourceManagerDialog::confirmExit()
{
    ResourceDeleteConfirmDialog question(QStringLiteral("退出将不应用本次的操作，是否确认退出？"),
                                         this);
    if (question.exec() == QDialog::Accepted)
        closeDialog();
}

// WA_DeleteOnClose makes close schedule this object's deletion. That happens later, from the event
// loop, so callers such as applyChanges can still return normally.
void ResourceManagerDialog::closeDialog()
{
    close();
}

QWidget *ResourceManagerDialog::dialogWidget()
{
    return this;
}

void ResourceManagerDialog::onCloseClicked()
{
    // A shut-down view model has no delegate any more; it then asks nothing.
    if (!m_viewModel->isActive())
        return;
    if (m_viewModel->hasUnsavedChanges())
        confirmExit();
    else
        closeDialog();
}

void ResourceManagerDialog::onCardChoice(const QString &key, int nextUi)
{
    m_viewModel->applyNextActionStatus(key, nextUi);
    // applyNextActionStatus returns early for an unknown or required package and then sends no
    // overview; this call brings the button up to date in that case too.
    updateApplyButton();
}

// Runs after each overview as well as after each card choice, so a finished download can also
// switch the button.
void ResourceManagerDialog::updateApplyButton()
{
    m_applyButton->setEnabled(m_viewModel->hasUnsavedChanges() && !m_insufficientSpace);
}
