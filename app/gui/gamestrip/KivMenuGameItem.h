// One entry of the more-games menu: the game's icon and elided name. Clicking it (or its inner
// row) announces the game through MyGamesModel::sigTailGamesMenuSelected. The current game's
// entry is highlighted without being checked; a click checks an entry and highlights it.
#pragma once

#include "MyGamesTypes.h"
#include "svgbutton/KivBasePushButton.h"

#include <string>

class QHBoxLayout;
class QLabel;

class KivMenuGameItem : public KivBasePushButton
{
    Q_OBJECT
public:
    KivMenuGameItem(const GameItemInfo &record, QWidget *parent = nullptr,
                    const ViewParams &params = {});
    ~KivMenuGameItem() override;

    // The highlighted (20 % white) or the plain look with its hover highlight.
    void applyCheckedStyle(bool checked);
    // Shows the name elided on the right to the label's width less three dot widths.
    void setElidedName(const QString &name);

    const GameItemInfo &record() const { return m_record; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void checkStateSet() override;

private:
    QHBoxLayout *m_innerLayout;
    QWidget *m_container;
    QLabel *m_iconLabel;
    QLabel *m_nameLabel;
    GameItemInfo m_record;
};
