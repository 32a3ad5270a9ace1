// The art of the download menu, its entries and the notifications menu. Safe to call more than
// once.
#pragma once

void initDownloadMenuResources();
