#include "StyledPushButton.h"

#include "KivBasePushButton.h"

#include <fmt/format.h>

namespace {

struct SizeClass
{
    int padding;
    int height;
};

SizeClass sizeClass(int value)
{
    switch (value) {
    case 0:
        return {20, 40};
    case 2:
        return {14, 28};
    case 3:
        return {12, 24};
    case 4:
        return {20, 44};
    default:
        return {16, 32};
    }
}

// Placeholders in order: font size, padding left, padding right, height (style 1: font size,
// background colour, padding left, padding right, height).
constexpr const char *kBordered
    = "QPushButton{{font-size:{}px;padding-left:{}px;padding-right:{}px;height:{}px;"
      "color:rgba(255, 255, 255, 90%);border:solid 1px rgba(255, 255, 255, 20%);"
      "border-radius:4px;background:transparent;}}"
      "QPushButton:hover{{background:rgba(255, 255, 255, 12%);}}"
      "QPushButton:pressed{{background:rgba(255, 255, 255, 20%);}}"
      "QPushButton:disabled{{color:rgba(255, 255, 255, 30%);"
      "border:solid 1px rgba(255, 255, 255, 12%);border-radius:4px;"
      "background:rgba(255,255,255,8%);}}";
constexpr const char *kRed
    = "QPushButton{{font-size:{}px;color:white;border:none;border-radius:4px;"
      "background-color:{};padding-left:{}px;padding-right:{}px;height:{}px;}}"
      "QPushButton:hover{{background:#EA464F;}}"
      "QPushButton:pressed{{background:#BF1529;}}"
      "QPushButton:disabled{{background-color:rgba(255,255,255,8%);}}";
constexpr const char *kRedOutlined
    = "QPushButton{{font-size:{}px;padding-left:{}px;padding-right:{}px;height:{}px;"
      "color:white;border:none;border-radius:4px;background:#DC1833;}}"
      "QPushButton:hover{{background:#EA464F;}}"
      "QPushButton:pressed{{background:#BF1529;}}"
      "QPushButton:disabled{{color:rgba(255, 255, 255, 30%);"
      "border:solid 1px rgba(255, 255, 255, 12%);border-radius:4px;"
      "background:rgba(255,255,255,8%);}}";
constexpr const char *kPlainText
    = "QPushButton{{font-size:{}px;padding-left:{}px;padding-right:{}px;height:{}px;"
      "color:rgba(255, 255, 255, 60%);border:none;background:transparent;}}"
      "QPushButton:hover{{color:rgba(245, 245, 245, 1);}}"
      "QPushButton:pressed{{color:rgba(245, 245, 245, 70%);}}"
      "QPushButton:disabled{{color:rgba(255, 255, 255, 30%);}}";
constexpr const char *kBlueText
    = "QPushButton{{font-size:{}px;padding-left:{}px;padding-right:{}px;height:{}px;"
      "color:#1B91FF;border:none;border-radius:4px;background:transparent;}}"
      "QPushButton:hover{{background:rgba(255,255,255,8%);}}"
      "QPushButton:pressed{{background:rgba(255, 255, 255, 12%);}}"
      "QPushButton:disabled{{color:rgba(255, 255, 255, 30%);"
      "border:solid 1px rgba(255, 255, 255, 12%);border-radius:4px;"
      "background:rgba(255,255,255,8%);}}";
constexpr const char *kBorderless
    = "QPushButton{{font-size:{}px;padding-left:{}px;padding-right:{}px;height:{}px;"
      "color:rgba(255, 255, 255, 90%);border:solid 0px rgba(255, 255, 255, 20%);"
      "border-radius:4px;background:transparent;}}"
      "QPushButton:disabled{{color:rgba(255, 255, 255, 30%);"
      "border:solid 0px rgba(255, 255, 255, 12%);border-radius:4px;"
      "background:rgba(255,255,255,8%);}}";

std::string styleSheet(int style, int fontSize, SizeClass size)
{
    switch (style) {
    case 0: // room for the 1 px border
        return fmt::format(kBordered, fontSize, size.padding - 1, size.padding - 1,
                           size.height - 2);
    case 1:
        return fmt::format(kRed, fontSize, "#DC1833", size.padding, size.padding, size.height);
    case 2:
        return fmt::format(kRedOutlined, fontSize, size.padding, size.padding, size.height);
    case 3:
        return fmt::format(kPlainText, fontSize, size.padding, size.padding, size.height);
    case 4:
        return fmt::format(kBlueText, fontSize, size.padding, size.padding, size.height);
    case 5:
        return fmt::format(kBorderless, fontSize, size.padding, size.padding, size.height);
    default:
        return {};
    }
}

} // namespace

KivBasePushButton *createStyledPushButton(int style, int fontSize, int sizeClassValue)
{
    auto *button = new KivBasePushButton(nullptr, ViewParams());
    const std::string sheet = styleSheet(style, fontSize, sizeClass(sizeClassValue));
    if (!sheet.empty())
        button->setStyleSheet(QString::fromStdString(sheet));
    return button;
}
