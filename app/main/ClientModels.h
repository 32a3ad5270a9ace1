// The client's creation switch, which the application gives its model registry: every model
// class of the client by its id.
#pragma once

#include "Model.h"

#include <memory>

std::shared_ptr<Model> createClientModel(int id);
