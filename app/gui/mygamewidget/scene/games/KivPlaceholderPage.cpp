/*
 * Builds a fixed column of picture, title, text and button in the constructor, with a stretching
 * spacer above and below it. A subclass supplies the content and connects the button it reaches
 * through button(), since no click is handled here.
 */
#include "KivPlaceholderPage.h"

#include "PlaceholderFrame.h"

#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumFreeHeight = 25;

// The key is translated once, when the label is made. The label has no parent yet and gets one
// from the layout it is added to.
QLabel *textLabel(const char *key, const char *style)
{
    auto *label = new QLabel(QCoreApplication::translate("KIV", key));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

} // namespace

KivPlaceholderPage::KivPlaceholderPage(QWidget *parent, const ViewParams &params,
                                       const Content &content)
    : QWidget(parent)
    , m_params(params)
    , m_button(createStyledPushButton(1, 16, 0))
{
    auto *layout = setupPlaceholderFrame(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This spacer and its twin at the end share the spare height equally, which centres the
    // column, and neither shrinks below 25 pixels. The column needs at least 25+200+8+24+40+25 =
    // 322 pixels plus the two text lines.
    layout->addSpacerItem(new QSpacerItem(0, kMinimumFreeHeight, QSizePolicy::Minimum,
                                          QSizePolicy::MinimumExpanding));

    auto *picture = new QLabel;
    picture->setFixedSize(400, 200);
    picture->setStyleSheet(QStringLiteral("image:url(%1);").arg(QLatin1String(content.picture)));
    layout->addWidget(picture, 0, Qt::AlignCenter);
    layout->addSpacing(0);
    layout->addWidget(textLabel(content.titleKey, "font-size:24px;color:rgba(255,255,255,90%);"
                                                  "background:transparent;"));
    layout->addSpacing(8);
    layout->addWidget(textLabel(content.textKey, "font-size:14px;color:rgba(255,255,255,50%);"
                                                 "background:transparent;"));
    layout->addSpacing(24);

    m_button->setText(QCoreApplication::translate("KIV", content.buttonKey));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    // A minimum and not a fixed size, so a longer translation can widen the button.
    m_button->setMinimumSize(120, 40);
    layout->addWidget(m_button, 0, Qt::AlignCenter);
    layout->addSpacerItem(new QSpacerItem(0, kMinimumFreeHeight, QSizePolicy::Minimum,
                                          QSizePolicy::MinimumExpanding));
}
