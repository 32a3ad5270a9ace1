#include "T8GeneralDialog.h"

#include <spdlog/spdlog.h>

T8GeneralDialog::T8GeneralDialog(int kind, const QString &title, const QString &text,
                                 const QString &cancelText, const QString &confirmText,
                                 QWidget *parent)
    : TextDialogBase(parent, true)
    , m_kind(kind)
{
    setTitleWithoutClose(title);
    setText(text);
    if (!confirmText.isEmpty())
        addConfirmButton(2, confirmText);
    if (!cancelText.isEmpty())
        addCancelButton(0, cancelText);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

T8GeneralDialog::~T8GeneralDialog()
{
    SPDLOG_DEBUG("~T8GeneralDialog");
}
