// The log source names of the cashier's files.
#pragma once

namespace checkout_support {
constexpr const char kCheckoutFormSource[] = "form\\checkout\\checkout_form";
constexpr const char kOneStepFormSource[] = "form\\checkout\\checkout_one_step_payment_form";
constexpr const char kSelectPageSource[] = "form\\checkout\\pages\\checkout_select_page";
} // namespace checkout_support
