// The model registry: creates every model of the client on first request, by its fixed id,
// and hands out shared pointers to it until the client shuts down.
#pragma once

#include "Model.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

class ModelProvider
{
public:
    // Makes the model of an id (constructed, not yet initialised), or null for an unknown id.
    // The client's creation switch is installed by the application; tests pass their own.
    using Factory = std::function<std::shared_ptr<Model>(int id)>;

    // The registry reached by the typed getters is the most recently constructed one, until it
    // is destroyed. The client has exactly one, owned by its application object.
    explicit ModelProvider(Factory factory);
    ~ModelProvider();
    ModelProvider(const ModelProvider &) = delete;
    ModelProvider &operator=(const ModelProvider &) = delete;

    // The model of `id`, created and initialised on first request; an empty pointer for an
    // unknown id and, for every id, once the registry is closed. Safe from any thread; a model's
    // constructor and init may request other models.
    std::shared_ptr<Model> getModel(int id);

    // Shuts the registry down: closes it, then (without holding its lock) uninit of the upgrade
    // model first, then of every model; then the registry's references are dropped. Requests
    // from then on, also from other threads while the uninits run, give empty pointers.
    void clear();

    // Typed getter: the model of T::kModelId from the current registry, or an empty pointer.
    template<class T>
    static std::shared_ptr<T> getModel()
    {
        ModelProvider *provider = current();
        return provider ? std::dynamic_pointer_cast<T>(provider->getModel(T::kModelId)) : nullptr;
    }

private:
    static ModelProvider *current();
    void createModel(int id);

    std::recursive_mutex m_mutex;
    std::unordered_map<int, std::shared_ptr<Model>> m_models;
    bool m_closed = false;
    Factory m_factory;
};
