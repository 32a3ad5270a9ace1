// The Friend page: friend privacy settings, written through SettingsModel on each change.
#include "KivSettingsDialog.h"

#include "ControlStyle.h"
#include "KivProgressBar.h"
#include "ModelProvider.h"
#include "SettingsModel.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

std::shared_ptr<SettingsModel> socialSettings()
{
    return ModelProvider::getModel<SettingsModel>();
}

} // namespace

void KivSettingsDialog::addFriendWidget(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("addFriendWidget"));
    widget->setStyleSheet(QStringLiteral("#addFriendWidget{background:transparent;}"));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto *title = new QLabel(kivTr("setting-friend"));
    title->setStyleSheet(QStringLiteral(
        "font-size:16px; font-weight:400; color:rgba(255,255,255,90%); background:transparent;"));
    layout->addWidget(title);

    QFont font = m_menu->font();
    font.setPixelSize(14);
    m_allowFindCheckBox = new QCheckBox(kivTr("allow-to-find"));
    m_hideStatusCheckBox = new QCheckBox(kivTr("hide-status"));
    m_hideStatusGroup
        = new KivRadioGroupWidget({kivTr("to-stanger"), kivTr("to-friend"), kivTr("to-all")});
    m_seeProfileCheckBox = new QCheckBox(kivTr("see-profile-title"));
    m_seeProfileGroup = new KivRadioGroupWidget(
        {kivTr("see-profile-all-user"), kivTr("see-profile-only-friend")});
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_allowFindCheckBox, m_hideStatusCheckBox, m_hideStatusGroup, m_seeProfileCheckBox,
             m_seeProfileGroup}) {
        control->setFont(font);
        layout->addWidget(control);
    }

    connect(m_allowFindCheckBox, &QCheckBox::stateChanged, m_allowFindCheckBox,
            [](int state) { socialSettings()->setSearchable(state == Qt::Checked); });
    connect(m_hideStatusCheckBox, &QCheckBox::stateChanged, m_hideStatusCheckBox,
            [this](int state) {
                socialSettings()->setIsInvisible(state == Qt::Checked);
                m_hideStatusGroup->setEnabled(socialSettings()->isInvisible());
            });
    connect(m_hideStatusGroup, &KivRadioGroupWidget::clickedAtIndex, this, [](int index) {
        qDebug() << "hide status audience" << index;
        socialSettings()->setInvisibleTo(index);
    });
    connect(m_seeProfileCheckBox, &QCheckBox::stateChanged, m_seeProfileCheckBox,
            [this](int state) {
                SPDLOG_INFO("m_seeProfileCheckBox stateChanged:{}", state);
                socialSettings()->setGameProfileVisible(state == Qt::Checked);
                m_seeProfileGroup->setEnabled(state == Qt::Checked);
            });
    connect(m_seeProfileGroup, &KivRadioGroupWidget::clickedAtIndex, this, [](int index) {
        qDebug() << "game profile audience" << index;
        socialSettings()->setGameProfileVisibleTo(index);
    });
    page->addWidget(widget);
}

void KivSettingsDialog::refreshSocialSettings()
{
    // Filling is no change of the player's: with the handlers running, every refresh would post
    // the record again, and a special account (searchable reads false) would overwrite the
    // stored value with false.
    const std::shared_ptr<SettingsModel> model = socialSettings();
    const QSignalBlocker allowFind(m_allowFindCheckBox);
    const QSignalBlocker hideStatus(m_hideStatusCheckBox);
    const QSignalBlocker hideAudience(m_hideStatusGroup);
    const QSignalBlocker seeProfile(m_seeProfileCheckBox);
    const QSignalBlocker profileAudience(m_seeProfileGroup);
    m_allowFindCheckBox->setChecked(model->isSearchable());
    m_hideStatusCheckBox->setChecked(model->isInvisible());
    const int invisibleTo = model->invisibleTo();
    m_hideStatusGroup->setChecked(invisibleTo == 2 ? 1 : invisibleTo == 3 ? 2 : 0, true);
    m_hideStatusGroup->setEnabled(model->isInvisible());
    m_seeProfileCheckBox->setChecked(model->isGameProfileVisible());
    m_seeProfileGroup->setChecked(model->gameProfileVisibleTo() == 2 ? 1 : 0, true);
    m_seeProfileGroup->setEnabled(model->isGameProfileVisible());
}
