/*
 * Serves settings from a map that is filled on the first call of Value, or earlier by LoadFrom.
 * Both take g_lock and call Load, which replaces the whole map with the file's text members after
 * Expand has put in the environment variables. Lookups then read only the map, so later changes to
 * the file or the environment go unseen until LoadFrom runs again.
 */
#include "tolv_config.h"

#include "delay_loaded_dll.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace TolvConfig {
namespace {

std::mutex g_lock;
bool g_loaded = false;                     // guarded by g_lock
std::map<std::string, std::string> g_values; // guarded by g_lock

std::string DefaultPath()
{
    if (const char *file = std::getenv("TOLV_CONFIG_FILE"); file && *file)
        return file;
    return DelayLoadedDll::PathBeside("tolv.json");
}

std::string Expand(const std::string &text)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find("${", at);
        const auto close = open == std::string::npos ? open : text.find('}', open);
        // Covers both a missing "${" and one without its "}": the rest is copied as it stands.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const char *value = std::getenv(text.substr(open + 2, close - open - 2).c_str());
        out += value ? value : "";
        // Scanning resumes after the "}", so a "${" inside a variable's value is not expanded
        // again.
        at = close + 1;
    }
    return out;
}

// The caller must hold g_lock.
void Load(const std::string &path)
{
    g_values.clear();
    // Set before the file is opened, so a missing or malformed file leaves an empty map and is not
    // tried again at each Value.
    g_loaded = true;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, file, &root, &errors) || !root.isObject())
        return;
    for (const std::string &key : root.getMemberNames()) {
        if (root[key].isString())
            g_values[key] = Expand(root[key].asString());
    }
}

} // namespace

std::string Value(const std::string &key)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded)
        Load(DefaultPath());
    const auto found = g_values.find(key);
    return found == g_values.end() ? std::string() : found->second;
}

void LoadFrom(const std::string &path)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Load(path);
}

} // namespace TolvConfig
