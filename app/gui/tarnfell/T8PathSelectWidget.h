// The install-folder box above the T8 state button: shown only in this game's single-game channel
// package before its first install; choosing a folder stores it as the game's install path and its
// parent as the default game folder, then tells the page (which starts the download).
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class T8PathSelectWidget : public QWidget
{
    Q_OBJECT

public:
    T8PathSelectWidget(int gameId, QWidget *parent = nullptr);
    ~T8PathSelectWidget() override;

    // The folder the box shows; empty until its contents are built.
    QString shownPath() const;
    bool isBuilt() const { return m_built; }

signals:
    // After the folder dialog closed: 1 when a folder was accepted, the dialog's result otherwise.
    void clicked(int dialogCode);

public slots:
    // Builds the contents once, for this game while the first install is still ahead.
    void onUpdateGameInfo(int gameId);
    void onHidePathSelectUI(int gameId);

private:
    bool isFirstInstall() const;
    void setupPathT8();
    void chooseFolder();

    const int m_gameId;
    bool m_built = false;
    QPointer<QLabel> m_pathLabel;
};
