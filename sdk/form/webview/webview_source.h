// The log source names of the web-view binding's files.
#pragma once

namespace webview_log {
constexpr const char kWebViewSupport[] = "form\\webview\\WebViewSupport";
constexpr const char kController[] = "form\\webview\\CWebViewController";
constexpr const char kWebviewForm[] = "form\\webview_form";
constexpr const char kVerifyForm[] = "form\\webview_verify_form";
} // namespace webview_log
