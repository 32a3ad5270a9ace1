// The creation switch of the models in app/model and app/game: the model of an id, constructed
// and not yet initialised, or null for an id that none of them has. The application's registry
// factory falls back to it; tests give it to their registries.
#pragma once

#include "Model.h"

#include <memory>

std::shared_ptr<Model> createAppModel(int id);
