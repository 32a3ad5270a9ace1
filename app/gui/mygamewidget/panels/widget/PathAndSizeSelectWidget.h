// The install path selector of games that ship in several packages: the package drop-down and,
// while the package is not installed, the path row showing the chosen package's default folder.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class PathAndSizeSelectWidget : public QWidget
{
    Q_OBJECT
public:
    PathAndSizeSelectWidget(int gameId, QWidget *parent);

    // Rebuilds with or without the path row.
    void setShowPathWidget(bool show);
    void setPathText(const QString &path);

    QLabel *pathLabel() const { return m_pathLabel; }

signals:
    void clicked(int dialogCode);
    void showPathWidget(bool show);

public slots:
    void onUpdateGameInfo(int gameId);
    void onHidePathSelectUI(int gameId);

private:
    void setupUi();
    void rebuild(bool show);
    // The stored package, else the recommended one.
    std::string currentPackage() const;

    const int m_gameId;
    bool m_built = false;
    QPointer<QLabel> m_pathLabel;
};
