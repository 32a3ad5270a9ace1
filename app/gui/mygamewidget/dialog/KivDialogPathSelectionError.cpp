/*
 * Shows one message about an install folder with a single confirming button. The constructor
 * settles the text first and builds the label from the stored copy, so text() returns what the
 * label was given, including the default sentence.
 */
#include "KivDialogPathSelectionError.h"

#include "ControlStyle.h"
#include "KivLabels.h"

#include <QVBoxLayout>

#include <spdlog/spdlog.h>

KivDialogPathSelectionError::KivDialogPathSelectionError(QWidget *parent, const QString &text)
    : MessageDialogBase(parent, true, true)
    , m_viewModel(std::make_shared<KivDialogPathSelectionErrorViewModel>(this))
    , m_text(text.isEmpty()
                 ? kivTr("quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you")
                 : text)
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
                 kivTr("exit-confirm-title"));
    addConfirmButton(1, kivTr("ok"));
    auto *body = new KivDarkOneLabel(panel());
    body->setFixedWidth(540);
    // A path or a long message would be cut off at the label's edge otherwise.
    body->setWordWrap(true);
    body->setText(m_text);
    bodyLayout()->addWidget(body);
}

KivDialogPathSelectionError::~KivDialogPathSelectionError()
{
    SPDLOG_INFO("~KivDialogPathSelectionError");
}
