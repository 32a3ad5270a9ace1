// The native game page of the T8 title (title K204), one per edition: edition 0 for game 28, 1 for
// 46, 2 for 62, 3 for 64. Over its background it lays the title's logo, the volume and menu
// buttons with the social links, the install-path box, the switch-to-new-version button, the state
// button and the progress strip, and the reservation tips of reserved games.
#pragma once

#include "GameWidgetBase.h"
#include "T8GameWidgetViewModel.h"

#include <memory>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class ReservationTips;
class T8GameStateWidget;
class T8GuideDialog;
class T8InformationDialog;
class T8PathSelectWidget;
class T8Progress;
class T8SwitchToNewButton;
class T8VolumeButton;

// The page owns its view model and is at the same time its delegate, so the two refer to each
// other: shared ownership in one direction, a plain pointer in the other.
class T8GameWidget : public GameWidgetBase, public T8GameWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // The edition selects configuration, logo and models; the game id is what signals are compared
    // with.
    T8GameWidget(int edition, int gameId, QWidget *parent = nullptr);
    ~T8GameWidget() override;

    int edition() const { return m_edition; }
    int gameId() const { return m_gameId; }

    void whenShow() override;
    void whenHide() override;

    // Delegate.
    void rolling(bool isUp) override;
    void showProgressBar(bool show) override;
    void resetProgressInfo() override;
    void hideTipsAndSwitchButton() override;
    void showSwitchToNewButton(bool show) override;

    // The accessors from here on lend pointers that stay owned by the page; callers must not
    // delete them or keep them beyond its lifetime.
    T8GameWidgetViewModel *viewModel() const { return m_viewModel.get(); }
    T8GameStateWidget *stateWidget() const { return m_stateWidget; }
    T8PathSelectWidget *pathSelect() const { return m_pathSelect; }
    T8Progress *progress() const { return m_progress; }
    T8VolumeButton *volumeButton() const { return m_volumeButton; }
    T8SwitchToNewButton *switchToNewButton() const { return m_switchToNewButton; }
    QWidget *qrCodeTips() const { return m_qrCodeTips; }
    ReservationTips *reservationTips() const { return m_reservationTips; }
    // Null for editions 1 and 2, as is guideButton().
    QPushButton *infoButton() const { return m_infoButton; }
    QPushButton *guideButton() const { return m_guideButton; }
    // Null until the info button is clicked for the first time; guideDialog() works the same way.
    T8InformationDialog *informationDialog() const { return m_informationDialog.get(); }
    T8GuideDialog *guideDialog() const { return m_guideDialog.get(); }
    // The content layout's top margin: 48 rolled up, 90 otherwise.
    int contentTopMargin() const;

public slots:
    void onBgVideoPlayed(bool play);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSelf();
    void setupLogo();
    void setupTopBar();
    void setupGameButton();
    void setupArrowTips();
    QPushButton *newDialogButton(const QString &stem);
    // Takes the member by reference so that it can fill it on first use.
    template<class Dialog>
    void showKeptDialog(std::shared_ptr<Dialog> &dialog, const char *logLine);

    // The layouts belong to the widgets they are installed on; these pointers only let later setup
    // steps add to them.
    QVBoxLayout *m_contentLayout = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    QVBoxLayout *m_leftLayout = nullptr;
    QVBoxLayout *m_rightLayout = nullptr;
    QVBoxLayout *m_gameButtonLayout = nullptr;
    QHBoxLayout *m_lowerLeftRow = nullptr;
    QWidget *m_gameButtonArea = nullptr;
    // Must be held by a shared pointer, because the view model hands out weak pointers to itself.
    std::shared_ptr<T8GameWidgetViewModel> m_viewModel;
    ReservationTips *m_reservationTips = nullptr;
    QWidget *m_upperArea = nullptr;
    QWidget *m_lowerArea = nullptr;
    T8Progress *m_progress = nullptr;
    T8VolumeButton *m_volumeButton = nullptr;
    // Sits in m_gameButtonArea by fixed coordinates, not in a layout.
    QWidget *m_qrCodeTips = nullptr;
    QPushButton *m_infoButton = nullptr;
    QPushButton *m_guideButton = nullptr;
    // Both dialogs are created without a parent, so these pointers own them.
    std::shared_ptr<T8InformationDialog> m_informationDialog;
    std::shared_ptr<T8GuideDialog> m_guideDialog;
    const int m_edition;
    T8SwitchToNewButton *m_switchToNewButton = nullptr;
    T8GameStateWidget *m_stateWidget = nullptr;
    T8PathSelectWidget *m_pathSelect = nullptr;
    const int m_gameId;
};
