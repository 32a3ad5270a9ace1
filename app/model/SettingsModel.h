// The player's social privacy settings, kept in step with the web API's user-settings resource
// and with the settings store; the settings dialog is its only user. GUI thread.
#pragma once

#include "Model.h"
#include "SocialData.h"
#include "SocialResp.h"

#include <QObject>
#include <QString>

class SettingsModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 10;

    // Loads the stored settings ("data/settingSocial"), their defaults when none are stored.
    void init() override;
    void uninit() override {}

    // From now on every change is stored and sent. Asks the web API for the settings; a reply
    // with code 200 replaces, stores and announces them.
    void requestUserSettings();

    // The 1-based audience choices, and the flags.
    int invisibleTo() const;
    int gameProfileVisibleTo() const;
    bool isGameProfileVisible() const;
    bool isInvisible() const;
    // False for the special accounts (types 11 and 12), else the stored flag.
    bool isSearchable() const;

    // Each change is saved (saveSocialSettings). The audience setters take the dialog's 0-based
    // choice and store it 1-based.
    void setIsInvisible(bool invisible);
    void setInvisibleTo(int choice);
    void setSearchable(bool searchable);
    void setGameProfileVisible(bool visible);
    void setGameProfileVisibleTo(int choice);

    // Once the settings were requested: stores them and sends the whole "social" record. The
    // reply is not awaited; a failed save is logged.
    void saveSocialSettings();

signals:
    void sigUpdateSocialSettings();
    // Declared for language switches; the store web view listens to it.
    void sigSwitchLang(QString lang);

private:
    void onUserSettings(SettingSocialResp reply);

    SettingSocialData m_socialSettings;
    bool m_userSettingsRequested = false;
};
