#include "GameCrashModel.h"

#include "ModelProvider.h"
#include "VideoCardModel.h"

std::pair<bool, int> GameCrashModel::crashType(int)
{
    const auto cards = ModelProvider::getModel<VideoCardModel>();
    if (cards->hasNvidiaGpu())
        return {true, 0};
    return {true, cards->hasAmdGpu() ? 2 : 1};
}
