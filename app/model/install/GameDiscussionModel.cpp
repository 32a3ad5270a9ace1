#include "GameDiscussionModel.h"

#include "ConfigResp.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "WeakSelf.h"

void GameDiscussionModel::getDiscussionSections(int gameId, SectionsCallback callback)
{
    LogicRequest().getGameDiscussionAppSection(
        gameId, [weak = weakSelf(this), gameId, callback](GetDiscussionSectionsResp response) {
            if (!weak.lock())
                return;
            const std::vector<DiscussionSection> &sections = response.data.sections;
            if (!respHasError(response, kModelId)) {
                if (const auto model = ModelProvider::getModel<GameDiscussionModel>())
                    emit model->sigGameDiscussionSectionSwitch(
                        gameId, sections.empty() ? 0 : sections.front().id);
            }
            if (callback)
                callback(makeModelResult(response), sections);
        });
}
