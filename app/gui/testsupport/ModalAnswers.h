// Answers modal dialogs in order: each time a dialog shows, the next answer runs from the event
// loop the dialog runs.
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

    explicit ModalAnswers(std::deque<Answer> answers);
    ~ModalAnswers() override;

    // Clicks the open dialog's button whose text is the translation of `key`.
    static Answer press(const char *key);
    // Clicks the dialog's close button.
    static Answer closeButton();
    std::size_t left() const { return m_answers.size(); }
    // The texts of the text dialogs answered, in order.
    QStringList shownTexts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::deque<Answer> m_answers;
};
