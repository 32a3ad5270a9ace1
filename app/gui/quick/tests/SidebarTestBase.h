// The friends strip in its test host beside the local server: reading its rows, delegates and
// pixels, and the records the friend list model would send.
#pragma once

#include "FriendListModel.h"
#include "QmlHost.h"
#include "ServedDialogTest.h"

#include <QColor>
#include <QImage>
#include <QQuickWidget>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QAbstractItemModel;
class QQuickItem;

class SidebarTestBase : public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override;
    void TearDown() override;

    // A friend record as the model's pages carry it, with the avatar the server draws for `uid`.
    static QVariantMap friendRecord(const QString &uid, bool online = false, bool gaming = false);
    static QVariantMap status(const QString &uid, bool online, bool gaming);
    static QString avatarPath(const QString &uid);
    // The colour of the block at the centre of the avatar that the server draws for `uid`.
    static QColor avatarColour(const QString &uid);

    // Shows the strip (as tall as `height`) and waits until it is ready.
    void showSidebar(int height = 760);
    QAbstractItemModel *rows() const;
    // The rows' user ids in order; with `pinned`, each pinned one marked "*".
    QStringList rowIds(bool markPinned = false) const;
    QVariant rowValue(int row, const char *role) const;
    // The shown delegate of a user's row, once the list has made it; null when it has none.
    QQuickItem *delegateOf(const QString &uid) const;
    QQuickItem *item(const char *objectName) const;
    // Waits until every shown row's picture has loaded (or failed).
    bool waitPicturesSettled() const;
    // The strip as it is now: its scene rendered afresh.
    QImage grab() const;
    // saveShot of grab(): the widget itself would paint its last frame, which the software scene
    // graph redraws only where it changed.
    ::testing::AssertionResult shot(const QString &name) const;

    QmlHost host;
    std::unique_ptr<QQuickWidget> sidebar;
    std::shared_ptr<FriendListModel> friends = ModelProvider::getModel<FriendListModel>();
};
