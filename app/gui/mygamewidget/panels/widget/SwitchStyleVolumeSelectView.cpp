/*
 * Offers two editions as a pair of picture buttons and records the one clicked. User clicks and
 * programmatic choices take the same path: clickVolume presses the matching button, the button
 * group reports it, and onButtonGroupClicked updates the look, emits selectChanged and stores the
 * id in RepositoryModel. The selected look is held in the dynamic property CheckStatus, which the
 * style sheets read. Id 81 belongs to the ember button and id 1 to the oak button.
 */
#include "SwitchStyleVolumeSelectView.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include "LayoutUtil.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

#include <spdlog/spdlog.h>

namespace {

QPushButton *newEditionButton(const char *objectName, const char *art, int width)
{
    auto *button = new QPushButton;
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(width, 136);
    button->setCursor(Qt::PointingHandCursor);
    // The CheckStatus rules come last and include a :hover form, so a selected button keeps its
    // pressed picture under the mouse.
    button->setStyleSheet(
        QStringLiteral("#%1 {border: none; background: transparent; "
                       "border-image: url(:/png/icon/mygame/v63/%2_normal.png);}"
                       "#%1:hover {border-image: url(:/png/icon/mygame/v63/%2_hover.png);}"
                       "#%1[CheckStatus=\"true\"], #%1[CheckStatus=\"true\"]:hover "
                       "{border-image: url(:/png/icon/mygame/v63/%2_pressed.png);}")
            .arg(QLatin1String(objectName), QLatin1String(art)));
    return button;
}

// Changing a dynamic property does not restyle a widget by itself; the unpolish and polish pair
// makes the sheet's CheckStatus rules apply.
void setChecked(QPushButton *button, bool checked)
{
    button->setProperty("CheckStatus", checked);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

SwitchStyleVolumeSelectView::SwitchStyleVolumeSelectView(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
    , m_viewModel(std::make_shared<SwitchStyleVolumeSwitchViewModel>(this))
    , m_emberStone(newEditionButton("emberStoneButton", "emberstone", 146))
    , m_oakClassic(newEditionButton("oakClassicButton", "oak", 148))
    , m_group(new QButtonGroup(this))
{
    installEventFilter(this);
    setCursor(Qt::ArrowCursor);
    setFixedSize(294, 136);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_group->setExclusive(true);
    // The widths add up to the fixed 294: 3 + 146 - 3 + 148. The negative spacing lets the
    // pictures overlap by 3 px, so a change to one width must be matched in the others.
    layout->addItem(Util::createFixedHSpacer(3, 25));
    layout->addWidget(m_emberStone);
    layout->addSpacing(-3);
    layout->addWidget(m_oakClassic);
    // Sets only the initial look: no signal is emitted and no edition is stored until a click.
    setChecked(m_emberStone, true);
    setChecked(m_oakClassic, false);
    m_group->addButton(m_emberStone);
    m_group->addButton(m_oakClassic);
    connect(m_group, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this,
            &SwitchStyleVolumeSelectView::onButtonGroupClicked);
}

void SwitchStyleVolumeSelectView::updateContent()
{
    m_viewModel->updateContent();
}

// click() acts like a user's press, so this also emits selectChanged and stores the edition, even
// if that edition is already selected. Ids other than 1 and 81 do nothing.
void SwitchStyleVolumeSelectView::clickVolume(int gameId)
{
    if (gameId == 1)
        m_oakClassic->click();
    else if (gameId == 81)
        m_emberStone->click();
}

void SwitchStyleVolumeSelectView::updateDisplayContent(const QString &title, int gameId)
{
    SPDLOG_INFO("[my] updateDisplayContent title {}, gameId {}", title.toStdString(), gameId);
    clickVolume(gameId);
}

void SwitchStyleVolumeSelectView::onButtonGroupClicked(QAbstractButton *button)
{
    const bool ember = button == m_emberStone;
    setChecked(m_emberStone, ember);
    setChecked(m_oakClassic, !ember);
    const int id = ember ? 81 : 1;
    // Directly connected listeners run before the edition is stored, so they should use the id
    // passed to them rather than read it from the repository.
    emit selectChanged(id);
    ModelProvider::getModel<RepositoryModel>()->setV63CurrentVolume(id);
}

bool SwitchStyleVolumeSelectView::eventFilter(QObject *watched, QEvent *event)
{
    // A press between or beside the pictures stays here: the page under it must not take it.
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
