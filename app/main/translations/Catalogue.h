// The built translation catalogue, ":/translate/<code>.qm" for every language.
#pragma once

class QString;

// Registers the catalogue's resources; once, before a translation is loaded.
void initCatalogueResources();

// Whether the catalogue holds the file of the UI language code `code` (exact, case-sensitive: "en"
// and "zh_Hans" do, "EN", "en_US" and "" do not). Registers the resources itself.
bool catalogueHas(const QString &code);
