// The games strip's overflow list: a frameless pop-up with its own vertical scroll area of
// `KivMenuGameItem` rows. The owner sizes it to min(rows, 8) × 40 + 8 px high. A wheel turn
// scrolls the list while its scroll bar shows, else it goes to the parent.
#pragma once

#include <QWidget>

struct GameItemInfo;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;

class KivAdvancedScrollableMenu : public QWidget
{
    Q_OBJECT
public:
    explicit KivAdvancedScrollableMenu(QWidget *parent = nullptr);
    ~KivAdvancedScrollableMenu() override;

    // Appends an entry for `record`, checked when it is the current game.
    static void addGameItem(KivAdvancedScrollableMenu *menu, const GameItemInfo &record,
                            int currentGameId);

    int visibleRowLimit() const { return m_visibleRowLimit; }
    int rowHeight() const { return m_rowHeight; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QScrollArea *m_scrollArea;
    QWidget *m_contentWidget;
    QVBoxLayout *m_contentLayout;
    QScrollBar *m_verticalScrollBar;
    int m_visibleRowLimit = 8;
    int m_rowHeight = 40;
};
