#include "T8GeneralDialog.h"

#include "K204Model.h"

#include <spdlog/spdlog.h>

namespace {

constexpr int kNoReport = -1;
constexpr int kRepairConfirmation = 4;

} // namespace

T8GeneralDialog::T8GeneralDialog(int edition, const QString &title, const QString &text,
                                 const QString &cancelText, const QString &confirmText,
                                 QWidget *parent)
    : TextDialogBase(parent, true)
    , m_edition(edition)
{
    setTitleWithoutClose(title);
    if (!confirmText.isEmpty())
        addConfirmButton(2, confirmText);
    if (!cancelText.isEmpty())
        addCancelButton(0, cancelText);
    setText(text);
    connect(this, &QDialog::finished, this, &T8GeneralDialog::onFinish);
}

T8GeneralDialog::~T8GeneralDialog()
{
    SPDLOG_DEBUG("~T8GeneralDialog");
}

QSet<int> &T8GeneralDialog::openFailureTypes()
{
    static QSet<int> types;
    return types;
}

void T8GeneralDialog::onFinish(int retCode)
{
    deleteLater();
    const int type = property("type").toInt();
    openFailureTypes().remove(type);
    if (type == kRepairConfirmation && retCode == QDialog::Accepted)
        emit K204Model::modelForEdition(m_edition)->sigConfirmRepair();
    else
        reportFailureAnswer(m_edition, type, retCode);
}

void T8GeneralDialog::reportFailureAnswer(int edition, int type, int retCode)
{
    if (type != kNoReport)
        emit K204Model::modelForEdition(edition)->sigFailureHandle(retCode == QDialog::Rejected,
                                                                   type);
}
