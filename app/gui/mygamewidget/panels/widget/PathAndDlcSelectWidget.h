// The install path selector of the launch-button games: the DLC option drop-down and, while the
// game is not installed, the path row. The DLC choice is stored as the option id and the list of
// its DLCs.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class PathAndDlcSelectWidget : public QWidget
{
    Q_OBJECT
public:
    PathAndDlcSelectWidget(int gameId, QWidget *parent);

    // Rebuilds with or without the path row; hides the selector instead while the game has an
    // install path, and again after the rebuild once the DLC option was shown.
    void setShowPathWidget(bool show);

    QLabel *pathLabel() const { return m_pathLabel; }
    const QList<int> &selectedDlcIds() const { return m_selectedDlcIds; }

signals:
    void clicked(int dialogCode);
    void showPathWidget(bool show);

public slots:
    void onUpdateGameInfo(int gameId);

private:
    void setupUi();
    QWidget *createDlcSwitchView();
    void onDlcChosen(const QList<int> &contentIds, const QString &optionId);

    const int m_gameId;
    bool m_built = false;
    QPointer<QLabel> m_pathLabel;
    QList<int> m_selectedDlcIds;
};
