// A multi-pass matrix multiplication in pixel shaders, timed over its repetitions.
#pragma once

#include "CommonDX.h"

#include <string>
#include <vector>

namespace gpu {

struct MatmatParameters : TestParameters {
    int repetitions = 10;
    int stepsPerPass = 6;
    int matrixTileSize = 512;
    bool oneMultiplyAdd = false;  // one multiply-add per step instead of two
};

// One pass of a repetition: its start offset and whether the alternative program draws it.
struct MatmatPass {
    int offset;
    bool alternative;
};

class Matmat_single : public CommonDX {
public:
    Matmat_single();
    void setDefaults() override;
    bool initDevice() override;
    bool setup() override;
    bool run() override;

    MatmatParameters& config() { return static_cast<MatmatParameters&>(*parameters_); }
    // N (columns of A and multiply steps), rows of A, columns and rows of B, result width and height.
    void setMatrixSizes(int n, int rowsA, int columnsB, int rowsB, int resultWidth, int resultHeight);
    // 2^30 bytes per second.
    float score() const { return score_; }

    // The program of `steps` steps, ending with the instruction-count comment.
    static std::string generateProgram(int steps, bool oneMultiplyAdd);
    // The passes of every repetition. Once a pass has switched to the alternative program it
    // stays bound, so later repetitions draw every pass with it.
    static std::vector<std::vector<MatmatPass>> passPlan(int n, int steps, int repetitions);
    // A8R8G8B8 texels of A (i mod 6, j mod 6, i mod 6, j mod 6) and B (i mod 6 four times), x 10.
    static std::vector<std::uint8_t> matrixA(int rows, int columns);
    static std::vector<std::uint8_t> matrixB(int rows, int columns);

private:
    bool createMatrixTexture(int stage, int width, int height, const std::vector<std::uint8_t>& texels);
    unsigned buildTiles();

    int n_ = 512, rowsA_ = 512, columnsB_ = 512, rowsB_ = 512, resultWidth_ = 512, resultHeight_ = 512;
    int steps_ = 0;
    int tiles_ = 0;
    bool hasRemainder_ = false;
    float score_ = 0;
};

} // namespace gpu
