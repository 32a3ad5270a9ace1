// The K204 title's worker-thread objects, one per edition: they turn the edition model's three
// initialisation requests into pipeline starts on the worker thread, and file the usage event of
// a finished install.
//
// The worker-thread entry creates them on the worker thread and calls connectSignals once, right
// after each is made; it keeps them for the client's lifetime.
#pragma once

#include <QObject>

class K204Manager : public QObject
{
    Q_OBJECT

public:
    K204Manager();
    ~K204Manager() override;

    void connectSignals();

protected:
    // `destructorLog`: the debug line the destructor writes.
    K204Manager(int edition, const char *destructorLog);

private slots:
    // Editions 0 and 1 first set the manager's button flag; every edition clears the
    // "just detect update" setting and starts the pipeline.
    void onInit();
    // The same, ending with the idle start.
    void onPureInit();
    // Clears a stored install path whose folder is missing or empty, then onInit.
    void onInitOnce();

private:
    void prepareStart();
    void reportInstalled();

    const int m_edition;
    const char *const m_destructorLog;
};

class K204PTRManager : public K204Manager
{
    Q_OBJECT

public:
    K204PTRManager();
};

class K204OctManager : public K204Manager
{
    Q_OBJECT

public:
    K204OctManager();
};

class K204TwoManager : public K204Manager
{
    Q_OBJECT

public:
    K204TwoManager();
};
