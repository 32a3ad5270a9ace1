// The install-path dialog's data: the game and content ids, the chosen install folder (with the
// game's folder name), the default folder the library proposes and the needed and free bytes.
#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

class KivPathSelectionDialogViewModel
    : public QObject,
      public std::enable_shared_from_this<KivPathSelectionDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateInstallDir(QString dir) = 0;
        virtual void updateSpaceInfo(qint64 needed, qint64 available) = 0;
        virtual void showPathTips(QString tips) = 0;
    };

    explicit KivPathSelectionDialogViewModel(Delegate *delegate);

    // params: "game_id" and "game_content_id" as decimal texts. Asks for the default folder
    // (which may answer later, after a detail fetch) and shows the game's path tips.
    void init(const std::map<std::string, std::string> &params);
    // Asks the library for the default folder again; the answer goes to updateInstallDir.
    void requestDefaultPath();
    void setInstallPath(const QString &dir);
    void refreshSpace();

    static bool isInvalidInstallDir(const QString &dir, const QString &folderName);
    static bool isDirWritable(const QString &dir);

    int gameId() const { return m_gameId.toInt(); }
    int contentId() const { return m_contentId.toInt(); }
    const QString &installFolder() const { return m_installFolder; }

public slots:
    void onUpdateGameInfo(int gameId);

private:
    // The package text that init and the default folder use.
    std::string packageText() const;

    Delegate *m_delegate;
    QString m_installFolder;
    QString m_gameId;
    QString m_contentId;
};
