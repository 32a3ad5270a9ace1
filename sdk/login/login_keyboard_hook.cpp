#include "login_keyboard_hook.h"

#include "edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

LoginKeyboardHook::LoginKeyboardHook(EditsProvider edits, Inserter insert)
    : m_edits(std::move(edits))
    , m_insert(std::move(insert))
{}

LoginKeyboardHook::~LoginKeyboardHook()
{
    Set(false);
}

void LoginKeyboardHook::Set(bool install)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (m_installed)
        app->removeEventFilter(this);
    m_installed = install;
    if (install)
        app->installEventFilter(this);
}

bool LoginKeyboardHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.size() != 1 || text.at(0).unicode() < 32 || text.at(0).unicode() > 126)
        return false;
    for (Tolv_DuiLib::CEditUI *edit : m_edits()) {
        if (!edit || edit->GetEditWindow() != watched)
            continue;
        if (event->type() == QEvent::KeyPress)
            m_insert(edit, text.at(0));
        return true;
    }
    return false;
}
