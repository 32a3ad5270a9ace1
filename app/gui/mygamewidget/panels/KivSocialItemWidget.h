// A round official-account button of the socials row: its link, or a hover menu with the
// account's QR code and links; hidden until its icon has arrived. T8SocialItemWidget is the T8
// title's look of it.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"
#include "menu/KivMenu.h"
#include "svgbutton/KivBasePushButton.h"

#include <QPointer>

#include <string>

class QLabel;

class KivSocialItemWidget : public KivBasePushButton
{
    Q_OBJECT

public:
    KivSocialItemWidget(PlatformDisplay account, QWidget *parent, ViewParams attributes);
    ~KivSocialItemWidget() override;

    QLabel *iconLabel() const { return m_icon; }
    // Null unless the kind is 2 or 3.
    KivMenuWidget *menu() const { return m_menu; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

protected:
    struct T8Look
    {
    };
    KivSocialItemWidget(PlatformDisplay account, QWidget *parent, ViewParams attributes, T8Look);

private:
    void build(bool t8);

    QLabel *m_icon = nullptr;
    PlatformDisplay m_account;
    QPointer<KivMenuWidget> m_menu;
};

class T8SocialItemWidget : public KivSocialItemWidget
{
    Q_OBJECT

public:
    T8SocialItemWidget(PlatformDisplay account, QWidget *parent, ViewParams attributes);
    ~T8SocialItemWidget() override;
};
