// A weak reference of a registry model to itself, for continuations that may outlive it.
#pragma once

#include "Model.h"

#include <memory>

// Empty when the model is not owned by a shared pointer (then no continuation reaches it).
template <class T>
std::weak_ptr<T> weakSelf(T *model)
{
    return std::static_pointer_cast<T>(model->weak_from_this().lock());
}
