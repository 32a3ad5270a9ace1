// The test side of the stand-in emulator interface library: its script and call log, reached on
// the copy that the binding mapped (RuvoStub.h describes both). For tests only.
#pragma once

#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

class RuvoStubControl
{
public:
    using json = nlohmann::json;

    explicit RuvoStubControl(const QString &file)
        : m_handle(dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD))
    {
    }
    ~RuvoStubControl()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    RuvoStubControl(const RuvoStubControl &) = delete;
    RuvoStubControl &operator=(const RuvoStubControl &) = delete;

    bool valid() const { return m_handle; }
    void script(const json &script)
    {
        ASSERT_EQ(symbol<int (*)(const char *)>("ruvoStubScript")(script.dump().c_str()), 0);
    }
    void drain() { symbol<void (*)()>("ruvoStubDrain")(); }
    json calls() { return json::parse(symbol<const char *(*)()>("ruvoStubCalls")()); }
    // The arguments of each call of `fn`, in order.
    json callsOf(const std::string &fn)
    {
        json found = json::array();
        for (const json &call : calls())
            if (call.at("fn") == fn)
                found.push_back(call.at("args"));
        return found;
    }

private:
    template <typename F> F symbol(const char *name)
    {
        return reinterpret_cast<F>(dlsym(m_handle, name));
    }
    void *m_handle;
};
