#include "task.h"

namespace qbase {

void InvokeClosure(Closure closure)
{
    closure();
}

Task *NewRunnableFunction(ClosureInvoker invoker, Closure closure)
{
    return new RunnableFunction<ClosureInvoker, std::tuple<Closure>>(
        invoker, std::tuple<Closure>(std::move(closure)));
}

Task *NewRunnableFunction(Closure closure)
{
    return NewRunnableFunction(&InvokeClosure, std::move(closure));
}

} // namespace qbase
