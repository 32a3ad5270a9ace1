// The state button's art (text images, icons, animations, panel backgrounds) as Qt resources.
#pragma once

void initGameStateResources();
