/*
 * Hosts a QML list of hidden games in a dialog and relays between it and the models. The
 * constructor prepares the engine and queues the load; onStatusChanged fills, shows and connects
 * the list once it is ready. Later changes arrive through the view model's delegate calls and
 * reach the QML root by function name in callRoot. A restore is a round trip: the row's signal
 * becomes a request to MyGamesModel, and QuickModel's answer removes the row.
 */
#include "HiddenGamesDialog.h"

#include "ControlStyle.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QmlNetwork.h"
#include "QuickModel.h"
#include "QuickUtil.h"

#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

HiddenGamesDialog::HiddenGamesDialog(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 10, 10, 16), Qt::AlignLeft)
    , m_viewModel(std::make_shared<HiddenGamesDialogViewModel>(this))
    , m_quickWidget(new QQuickWidget(this))
    , m_quickUtil(new QuickUtil)
{
    setFixedSize(580, 422);
    setTitle(kivTr("title-hidden-games"));
    // The title hides the frame's close button, and the frame ignores keys: without them the
    // dialog could be left only by restoring every game. Escape closes it wherever the focus is,
    // on the QML list too (which takes every key it is given).
    closeButton()->show();
    contentLayout()->setAlignment(Qt::AlignTop);
    contentLayout()->setContentsMargins(1, 0, 1, 0);

    m_quickWidget->hide();
    m_quickWidget->installEventFilter(this);
    Util::useTrustedNetwork(m_quickWidget->engine());
    // The context property and the engine's network setup are in place before the source loads, so
    // the QML finds them from its first binding on.
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("quickUtil"), m_quickUtil);
    m_quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quickWidget->setFixedHeight(267);
    m_quickWidget->setAttribute(Qt::WA_AlwaysStackOnTop);
    connect(m_quickWidget, &QQuickWidget::statusChanged, this, &HiddenGamesDialog::onStatusChanged,
            Qt::QueuedConnection);
    // The queued connection delays loading until control is back in the event loop, after the
    // constructor has finished.
    connect(this, &HiddenGamesDialog::sigLoadSource, m_quickWidget, &QQuickWidget::setSource,
            Qt::QueuedConnection);
    emit sigLoadSource(QUrl(QStringLiteral("qrc:/qml/qml/hiddengame/HiddenGamesContent.qml")));

    // Delegate calls that arrive before the QML is ready are dropped by callRoot; onStatusChanged
    // then loads the whole list.
    m_viewModel->setupConnection();
}

HiddenGamesDialog::~HiddenGamesDialog()
{
    // The QML view may still read the helper while it is torn down.
    m_quickUtil->deleteLater();
}

// Takes Escape before the QML scene sees it; other events pass through untouched.
bool HiddenGamesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quickWidget && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return KivDialog::eventFilter(watched, event);
}

void HiddenGamesDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        KivDialog::keyPressEvent(event);
}

void HiddenGamesDialog::callRoot(const char *function, const QVariant &argument)
{
    QQuickItem *root = m_quickWidget->rootObject();
    if (!root)
        return;
    // QML functions take their parameters as QVariant, so the argument is passed as that type. The
    // function is looked up by name at run time, so a renamed QML function would not show up when
    // compiling.
    QMetaObject::invokeMethod(root, function, Q_ARG(QVariant, argument));
}

void HiddenGamesDialog::prependHiddenGame(QVariant item)
{
    callRoot("prepend", item);
}

void HiddenGamesDialog::reloadHiddenGames()
{
    callRoot("update", HiddenGamesDialogViewModel::hiddenGameItems());
}

void HiddenGamesDialog::clearHiddenGames()
{
    callRoot("update", QVariantList());
}

void HiddenGamesDialog::onStatusChanged(QQuickWidget::Status status)
{
    if (status != QQuickWidget::Ready)
        return;
    // The list is filled while the view is still hidden, so it does not appear empty first.
    reloadHiddenGames();
    contentLayout()->addWidget(m_quickWidget);
    m_quickWidget->show();
    QQuickItem *root = m_quickWidget->rootObject();
    // The root's signals are declared in QML and have no C++ member pointers, hence the
    // string-based connect; names and argument types must match the QML declarations exactly.
    connect(root, SIGNAL(sigRestoreGame(QString)), this, SLOT(onRestoreGame(QString)));
    if (const auto quick = ModelProvider::getModel<QuickModel>())
        connect(quick.get(), &QuickModel::sigRestoreGame, this, &HiddenGamesDialog::onRestoreGameAck);
    connect(root, SIGNAL(sigHide()), this, SLOT(onHide()));
}

// Only asks for the game to be un-hidden (the false argument). The row stays until
// onRestoreGameAck.
void HiddenGamesDialog::onRestoreGame(QString gameId)
{
    SPDLOG_INFO("restore game: {}", gameId.toStdString());
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigRequestHideGame(gameId.toInt(), false);
}

void HiddenGamesDialog::onRestoreGameFromElsewhere(int gameId)
{
    callRoot("restore", QString::number(gameId));
}

void HiddenGamesDialog::onRestoreGameAck(int gameId)
{
    callRoot("restore", QString::number(gameId));
}

void HiddenGamesDialog::onHide()
{
    reject();
}
