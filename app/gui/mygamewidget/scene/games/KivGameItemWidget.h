// One game's button in the games strip: the game's icon and display name, checkable, with a
// highlighted look for the current game. The icon shows a loading picture until it arrives, and
// an error picture when it cannot be fetched or is no picture.
#pragma once

#include "MyGamesTypes.h"
#include "svgbutton/KivBasePushButton.h"

#include <string>

class KivGameItemWidget : public KivBasePushButton
{
    Q_OBJECT

public:
    KivGameItemWidget(const GameItemInfo &record, QWidget *parent = nullptr,
                      const ViewParams &params = {});
    ~KivGameItemWidget() override;

    int gameId() const { return m_record.gameId; }
    const GameItemInfo &record() const { return m_record; }

    // The button's text: the name behind two spaces (an empty name stays empty).
    void setGameName(const QString &name);
    void applyCheckedStyle(bool checked);
    // The width the button needs: its text in its font plus the icon and margins. Measured once.
    int widthHint();

    bool isGameHidden() const { return m_hidden; }
    void setGameHidden(bool hidden) { m_hidden = hidden; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

protected:
    void checkStateSet() override;

private:
    GameItemInfo m_record;
    bool m_hidden = false;
    int m_widthHint = 0;
};
