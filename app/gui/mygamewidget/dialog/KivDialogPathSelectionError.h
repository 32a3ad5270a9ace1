// The chosen install folder cannot be used. A modal message with one "OK" (exec gives 1; Escape
// and the close button give 0); an empty text shows the folder-permission message.
#pragma once

#include "DialogBase.h"
#include "DialogViewModels.h"

#include <memory>

class KivDialogPathSelectionError : public MessageDialogBase,
                                    public KivDialogPathSelectionErrorViewModel::Delegate
{
    Q_OBJECT
public:
    KivDialogPathSelectionError(QWidget *parent, const QString &text);
    ~KivDialogPathSelectionError() override;

    const QString &text() const { return m_text; }

private:
    std::shared_ptr<KivDialogPathSelectionErrorViewModel> m_viewModel;
    QString m_text;
};
