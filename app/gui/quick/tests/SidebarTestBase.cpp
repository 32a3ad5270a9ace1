/*
 * Reads the shown friends strip from outside, through object names, item properties and model
 * roles, and supplies the records and colours that tests compare with. Each test resets the
 * suite's server, shows the strip through host, reads it through sidebar, and ends by checking
 * that the QML engine reported nothing. Lookups by name give null while sidebar is unset, but
 * rowValue, waitPicturesSettled and grab need a shown strip.
 */
#include "SidebarTestBase.h"

#include "DevServer.h"
#include "SaveShot.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

int roleOf(const QAbstractItemModel *model, const char *name)
{
    const QHash<int, QByteArray> roles = model->roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

} // namespace

void SidebarTestBase::SetUp()
{
    server->command({{"cmd", "webapi.reset"}});
    server->clear();
}

void SidebarTestBase::TearDown()
{
    // A test that provokes warnings on purpose must remove them with host.takeWarnings() before it
    // ends, or it fails here.
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

QString SidebarTestBase::avatarPath(const QString &uid)
{
    return QStringLiteral("/static/avatar/%1.png").arg(uid);
}

QVariantMap SidebarTestBase::friendRecord(const QString &uid, bool online, bool gaming)
{
    return {{"uid", uid},
            {"name", QStringLiteral("Friend %1").arg(uid)},
            {"avatar", server->httpsUrl(avatarPath(uid))},
            {"remark_name", QString()},
            {"pin_top", "X"},
            {"online", online},
            {"gaming", gaming}};
}

QVariantMap SidebarTestBase::status(const QString &uid, bool online, bool gaming)
{
    return {{"uid", uid}, {"online", online}, {"gaming", gaming}, {"client_device_count", 1}};
}

QColor SidebarTestBase::avatarColour(const QString &uid)
{
    // The server's picture maker: the block is the third colour of SHA-256 over its path.
    const QByteArray digest = QCryptographicHash::hash(
        avatarPath(uid).mid(QStringLiteral("/static/").size()).toUtf8(), QCryptographicHash::Sha256);
    // Bytes 6 to 8 are the third group of three. The casts keep bytes above 127 from turning
    // negative where char is signed.
    return QColor(quint8(digest[6]), quint8(digest[7]), quint8(digest[8]));
}

void SidebarTestBase::showSidebar(int height)
{
    sidebar = host.showSidebar(height, QPoint(600, 20));
    // This ASSERT leaves only this helper; a test body that calls it goes on with a null sidebar
    // unless it checks.
    ASSERT_TRUE(sidebar) << host.warnings().join('\n').toStdString();
}

QAbstractItemModel *SidebarTestBase::rows() const
{
    QQuickItem *view = item("contactView");
    return view ? qobject_cast<QAbstractItemModel *>(view->property("friends").value<QObject *>())
                : nullptr;
}

// Checks neither the model nor the row: rows() must be non-null and row within rowCount().
QVariant SidebarTestBase::rowValue(int row, const char *role) const
{
    QAbstractItemModel *model = rows();
    return model->data(model->index(row, 0), roleOf(model, role));
}

QStringList SidebarTestBase::rowIds(bool markPinned) const
{
    QStringList ids;
    QAbstractItemModel *model = rows();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QString id = rowValue(row, "uid").toString();
        // Only the value "top" counts as pinned; the "X" that friendRecord sends does not.
        if (markPinned && rowValue(row, "pin_top").toString() == "top")
            id += '*';
        ids << id;
    }
    return ids;
}

// Runs the event loop until the delegate appears, so a uid without a visible one costs the whole
// kViewWait before null comes back.
QQuickItem *SidebarTestBase::delegateOf(const QString &uid) const
{
    QQuickItem *list = item("contactList");
    if (!list)
        return nullptr;
    const auto content = list->property("contentItem").value<QQuickItem *>();
    QQuickItem *found = nullptr;
    // The list makes its delegates when it next lays out.
    QTest::qWaitFor(
        [&] {
            for (QQuickItem *child : content->childItems()) {
                if (child->property("uid").toString() == uid && child->isVisible()) {
                    found = child;
                    return true;
                }
            }
            return false;
        },
        kViewWait);
    return found;
}

QQuickItem *SidebarTestBase::item(const char *objectName) const
{
    return sidebar ? findItem(sidebar->rootObject(), objectName) : nullptr;
}

// Failed and empty pictures count as settled too, so callers check the status themselves. A list
// without delegates passes at once: wait for a row with delegateOf first.
bool SidebarTestBase::waitPicturesSettled() const
{
    return QTest::qWaitFor(
        [&] {
            QQuickItem *list = item("contactList");
            const auto content = list->property("contentItem").value<QQuickItem *>();
            for (QQuickItem *child : content->childItems()) {
                QQuickItem *picture = findItem(child, "avatarPicture");
                if (picture && picture->property("status").toInt() == 2) // Image.Loading
                    return false;
            }
            return true;
        },
        kViewWait);
}

QImage SidebarTestBase::grab() const
{
    // The render control draws the whole scene into a new picture.
    return sidebar->quickWindow()->grabWindow();
}

::testing::AssertionResult SidebarTestBase::shot(const QString &name) const
{
    return saveShot(grab(), name);
}
