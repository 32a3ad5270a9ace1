// Test support: opens a payment window the way the core's pay entry opens one, so that the
// windows' tests meet the same contract as the core's openers.
#pragma once

#include "base_form.h"
#include "subscription_pay_form.h"
#include "tolv_imp.h"

#include <QString>

#include <string>
#include <vector>

namespace formtest {

struct PayWindowOpening
{
    Tolv_DuiLib::WindowHandle parent = 0; // the game's main window
    QString name = QStringLiteral("TOLV_PAY");
    int style = 0;                        // the game's style; 4 makes a child window
    bool enable_parent = false;
    std::vector<CTolvImp::PayFlag> flags{CTolvImp::kPayWindowFlag};
};

// The form takes the style as its flags and is created under the parent with the name, as a
// child window (child, clip siblings, clip children) when the style has the value 4 and as an
// overlapped window otherwise; then it is centred, becomes the core's current form, the shown
// form and the payment flags are set, and it is shown with the enable-parent setting. A form
// that closes inside its creation posts its close, so its final message runs after the flags
// were set and clears them. False when the window cannot be made (no flag is set then).
bool OpenPayWindow(BaseForm &form, const PayWindowOpening &opening);

// The subscription window's opening: refused while a library window shows, without a signed-in
// user, for a user of another login channel, and in payment mode without an order id. Otherwise
// the form (in the mode given) takes the order id and the style as its flags and is created under
// the parent as "TOLV_SUBSCRIPTION_PAY" (child or overlapped by the style), centred, the shown
// form is marked (and the payment flag in payment mode), and it is shown with the enable-parent
// setting. False when refused or the window cannot be made.
bool OpenSubscriptionWindow(SubscriptionPayForm &form, const std::string &order_id,
                            const PayWindowOpening &opening);

} // namespace formtest
