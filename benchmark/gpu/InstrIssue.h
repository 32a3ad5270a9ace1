// How many pixel-shader instructions of eight kinds the GPU issues per second.
#pragma once

#include "CommonDX.h"

#include <array>
#include <string>
#include <string_view>

namespace gpu {

struct InstrIssueParameters : TestParameters {
    int minSize = 128;
    int maxSize = 128;
    int sizeStep = 1;
    int trianglesPerBatch = 500;
    int instructions = 64;
    bool multiplyStep = false;  // multiply instead of adding the size step
};

class InstrIssue : public CommonDX {
public:
    // The kinds measured, in order.
    static constexpr std::array<std::string_view, 8> kKinds{"mul", "mad", "exp", "log", "pow", "rsq", "dp3", "dp4"};

    InstrIssue();
    void setDefaults() override;
    bool initDevice() override;
    bool setup() override;
    bool run() override;

    InstrIssueParameters& config() { return static_cast<InstrIssueParameters&>(*parameters_); }
    // Giga-instructions per second: the sum over the kinds measured, divided by 8.
    float score() const { return score_; }

    // The ps_3_0 program of `n` instructions of `kind` writing `components` components.
    static std::string generateProgram(std::string_view kind, int n, int components);

protected:
    virtual std::string programText(std::string_view kind, int n, int components) const;

private:
    bool measureKind(std::string_view kind, int size);
    float score_ = 0;
};

} // namespace gpu
