/*
 * Builds a warning panel with a driver hint above a picture of the graphics vendor. The
 * constructor does the whole job: it adds the buttons and title row, then stacks the hint and the
 * picture in the body, and nothing changes afterwards.
 */
#include "KivDialogGameCrashed.h"

#include "ControlStyle.h"
#include "FloatTitleRow.h"
#include "GraphicsVendors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KivDialogGameCrashed::KivDialogGameCrashed(int crashType, QWidget *parent)
    : FloatMessageBase(parent)
    , m_crashType(crashType)
    , m_vendorImage(new QLabel(card()))
{
    addConfirmButton(1, kivTr("go-upgrade-account"));
    addCancelButton(0, kivTr("contact-customer-service"));
    const FloatTitleRow title = addFloatTitleRow(
        titleLayout(), card(), QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
        kivTr("dialog_title_tips"));
    connect(title.close, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bodyLayout()->addLayout(layout);
    auto *tips = new QLabel(kivTr("graphics-card-driver-version-low-tips"), card());
    tips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hint needs both wrapping and a fixed width, so that a long translation adds lines
    // instead of widening the card.
    tips->setWordWrap(true);
    tips->setFixedWidth(440);
    tips->setStyleSheet(QStringLiteral("font-size: 14px; background: transparent; border: none; "
                                       "color: rgba(255,255,255,70%);"));
    layout->addWidget(tips);
    layout->addSpacing(16);
    m_vendorImage->setFixedSize(440, 280);
    // The crash type goes unchecked to graphicsVendorOf, which supplies the image path: 2 gives
    // the AMD picture, and an unlisted number such as 9 gives the NVIDIA one.
    m_vendorImage->setStyleSheet(QStringLiteral("image:url(%1)")
                                     .arg(QString::fromLatin1(graphicsVendorOf(crashType).image)));
    layout->addWidget(m_vendorImage);
}

KivDialogGameCrashed::~KivDialogGameCrashed()
{
    qDebug("~KivDialogGameCrashed");
}
