/*
 * Hands one edition's progress and speed signals to the delegate, from the call to setup() on.
 */
#include "T8ProgressViewModel.h"

#include "K204Model.h"

T8ProgressViewModel::T8ProgressViewModel(int edition, Delegate *delegate)
    : m_edition(edition)
    , m_delegate(delegate)
{}

void T8ProgressViewModel::setup()
{
    const auto title = K204Model::modelForEdition(m_edition);
    connect(title.get(), &K204Model::sigProgressUpdate, this,
            [this](float progress, const QString &text, float percent) {
                // A negative percent stands for none sent: progress 42 with percent -1 shows 42,
                // while percent 0 stays 0.
                m_delegate->onProgressUpdate(progress, percent < 0 ? progress : percent, text);
            });
    connect(title.get(), &K204Model::sigSpeedUpdate, this,
            [this](const QString &text) { m_delegate->onSpeedUpdate(text); });
}
