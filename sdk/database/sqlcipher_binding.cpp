/*
 * Loads SQLCipher at run time and collects its functions, found by name, into one table of
 * pointers that the database classes call through. A load either yields a complete table or
 * nothing, and the configured library is loaded through a cached call.
 */
#include "sqlcipher_binding.h"

#include <dlfcn.h>

#include <memory>

namespace ndb::detail {
namespace {

// Function is deduced from the table field, so the cast takes its signature from the header's
// declaration. Nothing checks that name and field belong together; each pair must be matched by
// hand.
template<typename Function>
bool Resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace

const SqliteApi *LoadSqlite(const std::string &path)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!library)
        return nullptr;
    auto api = std::make_unique<SqliteApi>();
    // The chain stops at the first missing name. The fields after it stay null, because
    // make_unique value-initialises the table, so a partial table must not be returned.
    const bool complete = Resolve(library, "sqlite3_open_v2", api->open_v2)
                          && Resolve(library, "sqlite3_close", api->close)
                          && Resolve(library, "sqlite3_interrupt", api->interrupt)
                          && Resolve(library, "sqlite3_key_v2", api->key_v2)
                          && Resolve(library, "sqlite3_rekey_v2", api->rekey_v2)
                          && Resolve(library, "sqlite3_exec", api->exec)
                          && Resolve(library, "sqlite3_errcode", api->errcode)
                          && Resolve(library, "sqlite3_errmsg", api->errmsg)
                          && Resolve(library, "sqlite3_prepare_v2", api->prepare_v2)
                          && Resolve(library, "sqlite3_finalize", api->finalize)
                          && Resolve(library, "sqlite3_step", api->step)
                          && Resolve(library, "sqlite3_bind_text", api->bind_text)
                          && Resolve(library, "sqlite3_bind_blob", api->bind_blob)
                          && Resolve(library, "sqlite3_bind_int64", api->bind_int64)
                          && Resolve(library, "sqlite3_column_text", api->column_text)
                          && Resolve(library, "sqlite3_column_blob", api->column_blob)
                          && Resolve(library, "sqlite3_column_bytes", api->column_bytes)
                          && Resolve(library, "sqlite3_column_int64", api->column_int64)
                          && Resolve(library, "sqlite3_get_table", api->get_table)
                          && Resolve(library, "sqlite3_free_table", api->free_table);
    if (!complete) {
        ::dlclose(library);
        return nullptr;
    }
    return api.release(); // kept, with the library, for the life of the process
}

const SqliteApi *Sqlite()
{
    // The static is initialised once, even with several threads calling. A failed load is
    // remembered too: null is then the answer until the process ends.
    static const SqliteApi *const api = LoadSqlite(ZG_SQLCIPHER_LIBRARY);
    return api;
}

} // namespace ndb::detail
