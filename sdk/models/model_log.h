// The source name under which the records log.
#pragma once

constexpr const char kModelLogSource[] = "models\\tolv_model";
