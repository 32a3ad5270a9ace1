// What the T8 page's parts share: the models by class and the content id of a whole game.
#pragma once

#include "ModelProvider.h"

#include <memory>

namespace t8 {

template<class M>
std::shared_ptr<M> model()
{
    return ModelProvider::getModel<M>();
}

// The content id that names the whole game (an uninstall of everything).
constexpr int kWholeGame = 2147483647;

} // namespace t8
