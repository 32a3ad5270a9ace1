// The install path selector of every game without a second choice: the path row alone, in the
// standard look or, for the K204 title's editions, the T8 look. Built on the first size reply.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QPushButton;

class PathSelectWidget : public QWidget
{
    Q_OBJECT
public:
    PathSelectWidget(int gameId, QWidget *parent);

    // Shows `path` in the path row when there is one.
    void setPathText(const QString &path);

    QLabel *pathLabel() const { return m_pathLabel; }

signals:
    // 1 after a folder was confirmed and stored, else the path dialog's result.
    void clicked(int dialogCode);

public slots:
    void onUpdateGameInfo(int gameId);
    void onHidePathSelectUI(int gameId);

private:
    void setupPath();
    void setupPathT8();
    void connectBrowse(QPushButton *button);

    const int m_gameId;
    bool m_built = false;
    QPointer<QLabel> m_pathLabel;
};
