// Where the web views send page-chosen addresses: the partner shop's completion page and the
// targets of new-window requests (links with a target, window.open).
#pragma once

#include <QString>

namespace popup {

// The partner web shop's address followed by "/#/closeMe/succ?user_id".
QString shopCompletionPrefix();
// `url` starts with the completion prefix and contains "status=done" (both case-sensitive).
bool isShopCompletion(const QString &url);

enum class NewWindowAction {
    NotHandled,    // the request is left to the library (no window is made)
    LoadInView,    // the view navigates to the target itself
    OpenInBrowser, // the system browser, through the client's link opener (http and https only)
};

// The designed dispositions 3 to 6 (new foreground and background tab, pop-up, new window) are
// handled: a shop target, or any target while `openPopupsInBrowser` is clear, loads in the view;
// any other goes to the browser. Other dispositions are not handled.
NewWindowAction newWindowAction(const QString &url, int disposition, bool openPopupsInBrowser);

// Hands `url` to the link opener, which refuses and logs anything but http and https.
bool openInBrowser(const QString &url);

// Carries out `action` for `url` (`navigate(url)` loads it in the view). Returns whether the
// request counts as handled.
template <class Navigate>
bool route(NewWindowAction action, const QString &url, Navigate navigate)
{
    switch (action) {
    case NewWindowAction::NotHandled:
        return false;
    case NewWindowAction::LoadInView:
        navigate(url);
        return true;
    case NewWindowAction::OpenInBrowser:
        openInBrowser(url);
        return true;
    }
    return false;
}

} // namespace popup
