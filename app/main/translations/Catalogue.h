// The built translation catalogue, ":/translate/<code>.qm" for every language.
#pragma once

// Registers the catalogue's resources; once, before a translation is loaded.
void initCatalogueResources();
