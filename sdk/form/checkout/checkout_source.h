// What the cashier's files share: their log source names, the pay events and the browser.
#pragma once

#include <QJsonObject>

#include <string>

namespace checkout_support {
constexpr const char kCheckoutFormSource[] = "form\\checkout\\checkout_form";
constexpr const char kOneStepFormSource[] = "form\\checkout\\checkout_one_step_payment_form";
constexpr const char kSelectPageSource[] = "form\\checkout\\pages\\checkout_select_page";

// Records the pay event `name` with the members of `data`.
void RecordPayEvent(const char *name, const QJsonObject &data);
// Opens a UTF-8 address in the default browser (http and https only).
void OpenInBrowser(const std::string &url);
} // namespace checkout_support
