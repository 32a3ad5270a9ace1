// One DLC card of the DLC dialog: thumbnail, name, the state button (install, pause, resume,
// start) and the "more" button with its menu.
#pragma once

#include "KivDigestBase.h"
#include "KivDlcDigestViewModel.h"

#include "GameEntryData.h"

class KivDlcMoreButton;
class KivDlcStateButton;
class KivLogoWidget;
class QLabel;

class KivDlcDigest : public KivDigestBase, public KivDlcDigestViewModel::Delegate
{
    Q_OBJECT
public:
    KivDlcDigest(AppDlcEntry dlc, QWidget *parent);
    ~KivDlcDigest() override;

    void setSeparatorHidden(bool hidden);
    bool isSeparatorHidden() const;

    void updateProgress(const QString &percent, const QString &current,
                        const QString &total) override;
    // Takes the number of a DlcCardState; it stores the state, passes the installed flag to the
    // view model and redraws the button.
    void setState(int state) override;
    QWidget *parentWidget() const override;

    int state() const { return static_cast<int>(m_state); }
    KivDlcStateButton *stateButton() const { return m_stateButton; }
    KivDlcMoreButton *moreButton() const { return m_moreButton; }
    KivLogoWidget *logo() const { return m_logo; }
    KivDlcDigestViewModel &viewModel() const { return *m_viewModel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showButtonText(const QString &text, const char *icon);

    AppDlcEntry m_dlc;
    DlcCardState m_state = DlcCardState::NotInstalled;
    // The last percentage shown while downloading, used again for the text when the card is paused
    // or resumed.
    int m_lastPercent = 0;
    // The widgets are not deleted by this class: each gets a Qt parent, directly or through its
    // layout, and goes with the card.
    QLabel *m_separator;
    KivLogoWidget *m_logo;
    KivDlcStateButton *m_stateButton;
    KivDlcMoreButton *m_moreButton;
    // Keeps a raw pointer to this card as its delegate, so it must not outlive the card.
    std::shared_ptr<KivDlcDigestViewModel> m_viewModel;
};
