// The data move's view model: the space figures of the dialog and the move itself, which runs on
// a detached thread of its own. The thread holds the view model only weakly: it finishes a move
// (the records, or the roll-back) without it and signals only while it exists.
#pragma once

#include "Directories.h"
#include "ViewParams.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

struct DataMoveControl;

// Why a move failed: the file error kind and text of the failing copy (0 and empty when the move
// failed before any copy).
using QtFileError = Util::FileErrorInfo;
Q_DECLARE_METATYPE(QtFileError)

class KivDataMoveDialogViewModel : public QObject,
                                   public std::enable_shared_from_this<KivDataMoveDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateSpaceInfo(qint64 needBytes, qint64 freeBytes) = 0;
    };

    // Added to the source folder's size to give the space a move needs.
    static constexpr qint64 kSpaceReserve = 104857600;

    // A view model whose last owner may be a move thread: it is then deleted on its own thread.
    static std::shared_ptr<KivDataMoveDialogViewModel> create(Delegate *delegate);
    ~KivDataMoveDialogViewModel() override;

    // {"game_id", "game_content_id"} in decimal (anything else counts as 0). Takes the game's
    // install folder as the source and, when there is one, measures its size on the thread pool;
    // once it is known, its space need is reported for the last path checkSpace was asked about.
    void init(const ViewParams &params);
    // Reports the space the source needs and the free bytes at `path` (the source's own drive
    // for an empty path) to the delegate; true when the free bytes exceed the need. Nothing
    // happens and the answer is false without a source, or while its size is being measured.
    bool checkSpace(const QString &path);
    // Creates `destination` with its missing parents and starts the move on its own thread; false
    // when the folder cannot be created (nothing else happens then).
    bool moveTo(const QString &destination);
    // Stops the running move's copy when it is not complete yet.
    void requestStop();
    QString sourcePath() const { return m_sourcePath; }
    int gameId() const { return m_gameId; }

signals:
    void sigUpdateMoveProgress(float precent);
    void sigMoveFinish(bool result, QtFileError fileError);
    void sigMoveStoped();

private:
    explicit KivDataMoveDialogViewModel(Delegate *delegate);
    void measureSource();

    Delegate *m_delegate;
    int m_gameId = 0;
    int m_gameContentId = -1;
    QString m_sourcePath;
    // The source's size in bytes; -1 until measured.
    qint64 m_sourceSize = -1;
    // The path of the last space check.
    QString m_spacePath;
    std::shared_ptr<DataMoveControl> m_control;
};
