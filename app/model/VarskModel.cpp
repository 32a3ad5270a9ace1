#include "VarskModel.h"

VarskModel::VarskModel() = default;
VarskModel::~VarskModel() = default;

void VarskModel::init() {}
void VarskModel::uninit() {}
