// The login window's keyboard filter, in place of the system-wide low-level keyboard hook: an
// application event filter on the GUI thread. A key event for the line edit of a protected
// credential edit whose text is one printable ASCII character (32 to 126) is inserted into that
// edit on press and swallowed on press and release; everything else passes on. Installing again
// moves the filter to the front, since the last-installed filter sees events first, as the
// newest hook of a chain does. Installing and removing cannot fail, so nothing is logged.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace Tolv_DuiLib {
class CEditUI;
}

class LoginKeyboardHook : public QObject
{
public:
    using EditsProvider = std::function<std::vector<Tolv_DuiLib::CEditUI *>()>;
    using Inserter = std::function<void(Tolv_DuiLib::CEditUI *, QChar)>;

    LoginKeyboardHook(EditsProvider edits, Inserter insert);
    ~LoginKeyboardHook() override;

    // Removes the filter and, when `install`, installs it again in front of the others.
    void Set(bool install);
    bool IsInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditsProvider m_edits;
    Inserter m_insert;
    bool m_installed = false;
};
