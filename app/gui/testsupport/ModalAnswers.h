// Answers modal dialogs in order: each time a dialog shows, the next answer runs from the event
// loop the dialog runs. Toasts and pop-ups are never questions and take no answer. A question
// that is left open (no answer left, or an answer that did not close it) fails the case and is
// rejected, so that the dialog's loop returns instead of hanging the test. Of several answer
// queues alive at once, the one made last answers.
#pragma once

#include <QDialog>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

class ModalAnswers : public QObject
{
public:
    using Answer = std::function<void(QDialog *)>;
    // How long a shown question may stay open unanswered before it fails the case: only a bound
    // against a hang, far above any answer's own time.
    static constexpr int kUnansweredMs = 30000;

    explicit ModalAnswers(std::deque<Answer> answers);
    ~ModalAnswers() override;

    // Clicks the open dialog's button whose text is the translation of `key`; without one the
    // case fails and the dialog is rejected.
    static Answer press(const char *key);
    // Clicks the dialog's close button; without one the case fails and the dialog is rejected.
    static Answer closeButton();
    std::size_t left() const { return m_answers.size(); }
    // The texts of the text dialogs answered, in order.
    QStringList shownTexts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fails the case and rejects the dialog when it is still an open question after the bound.
    void watch(QDialog *dialog);

    std::deque<Answer> m_answers;
    ModalAnswers *m_outer = nullptr;
};
