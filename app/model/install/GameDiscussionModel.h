// A game's community sections, and the community and media-viewer signals that the web views and
// the windows pass to each other through this model.
#pragma once

#include "ConfigData.h"
#include "Model.h"
#include "ModelResult.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class GameDiscussionModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 6;
    using SectionsCallback = std::function<void(ModelResult, std::vector<DiscussionSection>)>;

    void init() override {}
    void uninit() override {}

    // Asks for the game's community sections. A good reply announces the first section (0 when
    // there is none); the callback, when given, gets every reply, errors included.
    void getDiscussionSections(int gameId, SectionsCallback callback = {});

    // Whether the page shown is the store (the web views' bridge writes it).
    bool isStore = true;
    // Cleared when a community detail page opens; the store page is rebuilt on a store-view
    // selection only while isStore is false and this is true.
    bool allowStoreReload = true;

signals:
    void sigGameDiscussionSectionSwitch(int gameId, int sectionId);
    void sigSwitchToCommunityDetails();
    void sigOpenCommunityDetails(QString appid, QString momentid, QString sectionid);
    void sigRefreshStoreTabStatus(bool isStore);
    void sigOpenPictureByWindowViewer(QString url);
    void sigOpenVideoByWindowViewer(QString url);
    void sigExitMediaWindowFullScreen();
};
