/*
 * Builds a one-button text dialog and passes its result to the general dialog's static reporter.
 */
#include "T8ConfirmDialog.h"

#include "T8GeneralDialog.h"

#include <spdlog/spdlog.h>

T8ConfirmDialog::T8ConfirmDialog(int edition, const QString &title, const QString &text,
                                 const QString &okText, QWidget *parent)
    : TextDialogBase(parent, true)
    , m_edition(edition)
{
    setTitleWithoutClose(title);
    addConfirmButton(2, okText);
    setText(text);
    connect(this, &QDialog::finished, this, &T8ConfirmDialog::onFinish);
}

T8ConfirmDialog::~T8ConfirmDialog()
{
    SPDLOG_DEBUG("~T8ConfirmDialog");
}

void T8ConfirmDialog::onFinish(int retCode)
{
    // Deletion is only queued, so the property can still be read below. A "type" that was not set
    // reads as 0, not -1.
    deleteLater();
    T8GeneralDialog::reportFailureAnswer(m_edition, property("type").toInt(), retCode);
}
