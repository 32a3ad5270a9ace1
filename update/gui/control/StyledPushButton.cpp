#include "StyledPushButton.h"

#include "svgbutton/KivBasePushButton.h"

#include <QString>

namespace update {
namespace {

// %1 the font size; the normal, hover, pressed and disabled rules follow.
QString sheet(const QString &normal, const QString &hover, const QString &pressed,
              const QString &disabled)
{
    return QStringLiteral("QPushButton{font-size: %1px; font-family: \"Microsoft YaHei\"; "
                          "border-radius: 4px; padding: 5px 16px 5px 16px; ")
           + normal + QStringLiteral("} QPushButton:hover{background: ") + hover
           + QStringLiteral(";} QPushButton:pressed{background: ") + pressed
           + QStringLiteral(";} QPushButton:disabled{") + disabled + QStringLiteral("}");
}

QString typeSheet(int type)
{
    const QString outlinedDisabled = QStringLiteral(
        "color: rgba(255, 255, 255, 30%); border: 1px solid rgba(255, 255, 255, 12%); "
        "background: rgba(255,255,255,8%);");
    switch (type) {
    case 0:
        return sheet(QStringLiteral("color: rgba(255, 255, 255, 90%); border: 1px solid "
                                    "rgba(255, 255, 255, 20%); background: transparent;"),
                     QStringLiteral("rgba(255, 255, 255, 12%)"),
                     QStringLiteral("rgba(255, 255, 255, 20%)"), outlinedDisabled);
    case 1:
        return sheet(QStringLiteral("color: white; border: none; background: %2;"),
                     QStringLiteral("#EA464F"), QStringLiteral("#BF1529"),
                     QStringLiteral("background: rgba(255,255,255,8%);"));
    case 2:
        return sheet(QStringLiteral("color: white; border: none; background: #EB2F39;"),
                     QStringLiteral("#EA464F"), QStringLiteral("#BF1529"), outlinedDisabled);
    case 3:
        return sheet(QStringLiteral("color: rgba(255, 255, 255, 90%); border: none; background: "
                                    "transparent;"),
                     QStringLiteral("rgba(255, 255, 255, 8%)"),
                     QStringLiteral("rgba(255, 255, 255, 12%)"), outlinedDisabled);
    case 4:
        return sheet(QStringLiteral("color: #1B91FF; border: none; background: transparent;"),
                     QStringLiteral("rgba(255,255,255,8%)"),
                     QStringLiteral("rgba(255, 255, 255, 12%)"), outlinedDisabled);
    default:
        return {};
    }
}

} // namespace

KivBasePushButton *createStyledPushButton(int type, int fontSize)
{
    auto *button = new KivBasePushButton();
    // The shared base takes no focus; the updater's buttons keep Qt's default.
    button->setFocusPolicy(Qt::StrongFocus);
    QString style = typeSheet(type);
    if (!style.isEmpty()) {
        style = style.arg(fontSize);
        if (type == 1)
            style = style.arg(QStringLiteral("#DC1833"));
    }
    button->setStyleSheet(style);
    return button;
}

} // namespace update
