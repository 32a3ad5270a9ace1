/*
 * Sorts the native messages of the GUI thread by their number and turns each into a call on the
 * main window, a signal or call on a model, or a quit. Returning true ends a message here;
 * returning false leaves it to Qt as well. Models are looked up per message and may be absent, in
 * which case that step is skipped. Messages that carry text or unpacker reports are first checked
 * for their size or their sender. Both ways out, the close and the session end, go through the
 * same exit signal.
 */
#include "NativeEventFilter.h"

#include "FreePhysicalMemoryModel.h"
#include "GameRegularModel.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "LauncherMgr.h"
#include "MainWindow.h"
#include "MainWindowGeometry.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UINotificationModel.h"
#include "WidgetWindows.h"
#include "WindowMessageModel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <spdlog/spdlog.h>

namespace {

// Only a running download of this game puts a question before the exit; other downloads do not
// hold up a close.
constexpr int kDownloadWatchedGameId = 37;

// Only asks for the exit: whoever listens to the signal ends the client. Without the games model
// nothing is emitted.
void emitExit()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigExit();
}

// The context must be the one given to QT_TRANSLATE_NOOP at the calls: the keys are marked there
// because the translation tools cannot follow a key held in a variable.
QString texts(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}

} // namespace

bool NativeEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    // On other event types the pointer leads to a different structure, so this check has to come
    // before the cast.
    if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    MainWindow *main = getMainWindow();

    switch (msg->message) {
    case kActivateMessage:
        if (main)
            main->restoreAndActivate();
        *result = 1;
        return true;
    case WM_CLOSE:
        // Closes of other windows, dialogs for example, stay with Qt.
        if (!main || msg->hwnd != platform::WidgetWindows::nativeWindowId(main))
            return false;
        // The close is consumed whatever the outcome, so the window stays open until the exit
        // signal is acted on, or for good if the question is declined.
        checkExistOnDownloading();
        return true;
    case WM_SETTEXT: {
        const auto windowMessages = ModelProvider::getModel<WindowMessageModel>();
        if (!windowMessages)
            return false;
        // wParam selects the encoding: nonzero means Base64 in UTF-16, zero means plain 8-bit
        // text.
        if (msg->wParam != 0) {
            // A UTF-16 text has an even size; it ends at its first zero or at its size.
            if (msg->textSize % 2 != 0) {
                SPDLOG_WARN("WM_SETTEXT from pid {}: dropped a UTF-16 text of odd size {}",
                            msg->senderPid, msg->textSize);
                return false;
            }
            const auto *text = reinterpret_cast<const char16_t *>(msg->lParam);
            // Bytes become UTF-16 units, and a null pointer gives 0, so the loop below reads
            // nothing. With "aGk=" and its closing zero, size 10 gives capacity 5, the loop stops
            // at 4 units and the model receives "hi".
            const int capacity = text ? int(msg->textSize / 2) : 0;
            int units = 0;
            // The bound is tested before the unit is read, which keeps a text without a closing
            // zero inside its size.
            while (units < capacity && text[units] != 0)
                ++units;
            const QByteArray base64 = QString::fromUtf16(text, units).toUtf8();
            return windowMessages->commonMsgReceived(
                QString::fromUtf8(QByteArray::fromBase64(base64)));
        }
        // The title's 8-bit texts are UTF-8; they name its window and drive its patch, so only
        // the title's own process is heard.
        if (!LauncherMgr::instanceOf(0)->isTitleProcess(msg->senderPid)) {
            SPDLOG_WARN("WM_SETTEXT from pid {}: not the title, dropped", msg->senderPid);
            return false;
        }
        const auto *text = reinterpret_cast<const char *>(msg->lParam);
        // A null pointer still reaches the model, as an empty text.
        return windowMessages->msgReceived(text ? QString::fromUtf8(text) : QString());
    }
    case kUnpackerMessage: {
        // Only the extractor that edition 0's install worker started reports here.
        const quint32 sender = quint32(msg->senderPid);
        if (!LauncherMgr::instanceOf(0)->isExtractorProcess(sender)) {
            SPDLOG_WARN("extractor message from pid {}: not the running extractor, dropped",
                        sender);
            return false;
        }
        if (const auto title = K204Model::modelForEdition(0)) {
            // lParam tells the kind of report: 10 with wParam 45 is emitted as progress 45, while
            // lParam 3 with wParam 0 is emitted as status 3 with value 0.
            if (msg->lParam == kUnpackerProgress)
                emit title->sigInstall7zProgress(int(msg->wParam), sender);
            else
                emit title->sigInstall7zStatus(int(msg->lParam), int(msg->wParam), sender);
        }
        return false;
    }
    // A SIGTERM is expected to end the client through this case too; EntryTest looks for this log
    // line after sending one.
    case WM_QUERYENDSESSION:
        SPDLOG_WARN("[exit] sigExit from WM_QUERYENDSESSION");
        emitExit();
        // Until the main window exists nothing answers the exit request: the client quits here,
        // from the loading page or the network error page as well.
        if (!main)
            QCoreApplication::quit();
        *result = 1;
        return true;
    case WM_DISPLAYCHANGE: {
        // lParam packs the width in its low 16 bits and the height above them: 0x04380780 is 1920
        // by 1080.
        SPDLOG_INFO("display change, image depth is {}, screen width: {}, screen height: {}",
                    msg->wParam, msg->lParam & 0xFFFF, (msg->lParam >> 16) & 0xFFFF);
        if (main) {
            // The default size comes first, so that the clamp works on the final size.
            main->resizeWindowByDefault();
            // screenAt() returns null when the cursor lies on no screen, as can happen while
            // screens change; the primary screen then takes its place.
            QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
            MainWindowGeometry::clampToCurrentScreen(screen ? screen
                                                            : QGuiApplication::primaryScreen());
        }
        return true;
    }
    // Only the time is noted, in seconds; the click still goes on to its widget.
    case WM_LBUTTONDOWN:
        if (const auto memory = ModelProvider::getModel<FreePhysicalMemoryModel>())
            memory->lastClickTime = QDateTime::currentSecsSinceEpoch();
        return false;
    default:
        return false;
    }
}

// Returns without waiting for the user: when a dialog is shown, the exit follows later from its
// accepted signal.
void NativeEventFilter::checkExistOnDownloading()
{
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    // A missing model counts as no download, so the client can still be closed.
    if (!regular || !regular->isDownloading(kDownloadWatchedGameId)) {
        SPDLOG_WARN("[exit] sigExit from KivApplication");
        emitExit();
        return;
    }
    const auto notifications = ModelProvider::getModel<UINotificationModel>();
    QDialog *dialog = notifications ? notifications->showTextDialog(
                          texts(QT_TRANSLATE_NOOP("KIV", "k6_exit_tips")),
                          texts(QT_TRANSLATE_NOOP("KIV", "dialog_title_tips")),
                          texts(QT_TRANSLATE_NOOP("KIV", "confirm")),
                          texts(QT_TRANSLATE_NOOP("KIV", "cancel")), getMainWindow())
                                    : nullptr;
    if (!dialog)
        return;
    // Only accepting exits; a cancelled dialog emits no accepted signal and the client runs on.
    // With this filter as context, the connection ends with it.
    connect(dialog, &QDialog::accepted, this, [] {
        SPDLOG_WARN("[exit] sigExit from KivApplication (after download confirm)");
        emitExit();
    });
}
