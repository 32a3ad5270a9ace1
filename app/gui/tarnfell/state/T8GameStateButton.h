// The T8 page's main button: an image of the state's text over the button art, a badge for new
// DLCs and, in the start state of a game that offers it, the QR-code sign-in toggle in its corner.
#pragma once

#include "svgbutton/KivBasePushButton.h"

class KivHoverLabel;
class KivSvgWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;

class T8GameStateButton : public KivBasePushButton
{
    Q_OBJECT

public:
    T8GameStateButton(int edition, QWidget *parent = nullptr, const ViewParams &params = {});
    ~T8GameStateButton() override;

    // Display codes: 0 download, 1 continue download, 3 and 7 pause, 5 update, 6 continue update,
    // 9 uninstalling, 10 start (with the QR-code toggle when the game offers it), 11 start
    // disabled (the only code that disables the button), 12 loading, 13 started, 15 verifying,
    // 16 repairing; any other code keeps the image.
    void setState(int displayCode);
    // Hidden for 0 or less.
    void setBadge(int count);

    // The image the button shows (a resource path).
    QString statusImage() const { return m_statusImage; }
    bool qrSignInChosen() const { return m_qrSignIn; }

signals:
    void hoverIn();
    void hoverOut();
    // Declared for the widget's menu handler; the button never emits it.
    void clickedMenu();

public slots:
    void onQrcodeButtonClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void loadStatusImage(const QString &name);
    void styleQrToggle();
    // The start image by the stored choice, with the QR background beside it.
    void showStartImage();
    void refit();
    int gameId() const;

    QHBoxLayout *m_mainLayout = nullptr;
    KivBasePushButton *m_qrToggle = nullptr;
    KivHoverLabel *m_qrToggleHolder = nullptr;
    QHBoxLayout *m_startLayout = nullptr;
    QPushButton *m_startButton = nullptr;
    KivSvgWidget *m_statusSvg = nullptr;
    QLabel *m_badge = nullptr;
    const int m_edition;
    QLabel *m_qrBackground = nullptr;
    bool m_qrSignIn = false;
    QString m_statusImage;
};
