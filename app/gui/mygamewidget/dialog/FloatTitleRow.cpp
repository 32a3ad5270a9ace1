/*
 * Builds the icon, title and close button of a panel's heading in the caller's layout, and returns
 * the two widgets that the caller still has to work with.
 */
#include "FloatTitleRow.h"

#include "KivSvgWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FloatTitleRow addFloatTitleRow(QHBoxLayout *layout, QWidget *parent, const QString &iconPath,
                               const QString &title)
{
    layout->setSpacing(8);
    layout->setContentsMargins(20, 12, 16, 12);
    KivSvgWidget *icon = newSvgWidget(iconPath);
    // The icon is made without a parent argument, so it is given one here.
    icon->setParent(parent);
    icon->setFixedSize(24, 24);
    layout->addWidget(icon);

    auto *label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("dialogTitleLabel"));
    // The expanding width takes all the room left over, which pushes the close button to the right
    // edge.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(label);

    auto *close = new QPushButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it.
    close->setAutoDefault(false);
    close->setDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(close, 0, Qt::AlignRight);
    // `parent` owns both widgets, so these pointers last no longer than it does.
    return {label, close};
}
