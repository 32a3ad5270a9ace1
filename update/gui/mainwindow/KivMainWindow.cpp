/*
 * Creates a frameless window with a border width of 5 that takes its minimum size from the
 * repository model, when there is one.
 */
#include "KivMainWindow.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

namespace update {

KivMainWindow::KivMainWindow(QWidget *parent, const std::unordered_map<std::string, std::string> &)
    : KivBaseWindow(parent, Qt::FramelessWindowHint)
{
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        setMinimumSize(repository->minimumWindowSize());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setBorderWidth(5);
}

} // namespace update
