#include "ModelProvider.h"

#include <atomic>

namespace {

constexpr int kUpgradeModelId = 7;

std::atomic<ModelProvider *> currentProvider{nullptr};

} // namespace

ModelProvider::ModelProvider(Factory factory)
    : m_factory(std::move(factory))
{
    currentProvider.store(this);
}

ModelProvider::~ModelProvider()
{
    ModelProvider *self = this;
    currentProvider.compare_exchange_strong(self, nullptr);
}

ModelProvider *ModelProvider::current()
{
    return currentProvider.load();
}

std::shared_ptr<Model> ModelProvider::getModel(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_closed)
        return nullptr;
    if (m_models.find(id) == m_models.end())
        createModel(id);
    const auto it = m_models.find(id);
    return it == m_models.end() ? nullptr : it->second;
}

void ModelProvider::createModel(int id)
{
    std::shared_ptr<Model> model = m_factory(id);
    if (!model)
        return;
    // In the map before init, so that init may fetch its own id.
    m_models[id] = model;
    model->init();
}

void ModelProvider::clear()
{
    std::unordered_map<int, std::shared_ptr<Model>> models;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_closed = true;
        models.swap(m_models);
    }
    // The uninits run without the lock: one may wait for a job on another thread that still asks
    // the registry (and gets an empty pointer). The upgrade model waits for its background jobs;
    // it goes first and finds nothing left to do when the walk reaches it again.
    if (const auto upgrade = models.find(kUpgradeModelId); upgrade != models.end())
        upgrade->second->uninit();
    for (const auto &entry : models)
        entry.second->uninit();
    // Models that nobody else holds are destroyed here; their destructors may still ask the
    // registry, which answers with empty pointers.
    models.clear();
}
