/*
 * Fills the dialog in once, when it is built, with texts in the language current at that moment,
 * and hands its acceptance to the view model, which restarts the client.
 */
#include "KivLanguageTip.h"

#include "ControlStyle.h"

#include <QDebug>

KivLanguageTip::KivLanguageTip(QWidget *parent)
    : TextDialogBase(parent, true)
    , m_viewModel(std::make_shared<KivLanguageTipViewModel>(this))
{
    setTitle(kivTr("switch-language-header"));
    addConfirmButton(1, kivTr("reboot-now"));
    addCancelButton(0, kivTr("cancel"));
    setText(kivTr("switch-language-content"));
    connect(this, &QDialog::accepted, this, [this] { m_viewModel->restart(); });
}

KivLanguageTip::~KivLanguageTip()
{
    qDebug() << "~KivLanguageTip";
    m_viewModel.reset();
}
