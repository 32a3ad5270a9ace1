// The logo of one title that the main window lays over its top-left corner while that title's
// page is shown rolled up: a frameless picture with transparent parts that fills the widget. It
// hides itself when the player leaves the page: another game's page, a detail page, a page opened
// from the friends list, a sign-out, or a running game asking for any game but its own.
#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

class HeterotypeDialog : public QWidget
{
    Q_OBJECT
public:
    // The main window's logo, ":/png/icon/logo/logo_game_krvale.png".
    static const char *const kLogoImage;

    // The main window's logo panel: the client's logo as a hidden child of `window` (the factory
    // the client makes through the main window's parts).
    static HeterotypeDialog *newLogoPanel(QWidget *window);

    HeterotypeDialog(const QString &imagePath, QWidget *parent);
    ~HeterotypeDialog() override;

private:
    QHBoxLayout *m_layout;
    QString m_imagePath;
};
