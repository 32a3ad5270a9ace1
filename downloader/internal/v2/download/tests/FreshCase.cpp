// Every case of this binary starts as in a fresh process, even when the whole binary runs in one:
// in a home of its own (the fixtures keep their runs' files under $HOME, and some read it as they
// are made, so the home is set before each fixture exists), without the path-safety root a file
// manager set and without the analytics client a case started.
#include "SafePath.h"
#include "SandboxHome.h"
#include "tallyo/Tallyo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreshCase final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_home = std::make_unique<SandboxHome>(m_folder->path());
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        fetchrelay::tallyo::Reset();
        fetchrelay::common::SetSafeCheckRootPath("");
        m_home.reset();
        m_folder.reset();
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SandboxHome> m_home;
};

const bool freshCaseInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshCase);
    return true;
}();

} // namespace
