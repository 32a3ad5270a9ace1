// The pipeline's answer to the player's choice in a failure dialog of the title's pages: retry or
// cancel of a failure code, acted on the edition's manager.
#pragma once

#include <QObject>

class K204ErrorHandler : public QObject
{
    Q_OBJECT

public:
    explicit K204ErrorHandler(int edition, QObject *parent = nullptr);

    // Worker thread, on the edition's manager; codes without an answer are ignored.
    void handle(bool cancel, int code);

private:
    const int m_edition;
};
