/*
 * Hands the given system layer on to the adapter reader.
 */
#include "model/VideoCardModel.h"

namespace postupdate {

VideoCardModel::VideoCardModel(std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_adapters(std::move(layer))
{}

} // namespace postupdate
