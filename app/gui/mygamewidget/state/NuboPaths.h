// The emulator's catalogue id and the looks its roads give the button.
#pragma once

namespace nubo {

// The emulator itself, downloaded and kept like a game.
constexpr int kGameId = 101;
constexpr char kLoadingIcon[] = ":/lottie/lottie/loading.json";
constexpr char kInstallingText[] = ":/svg/svg/text/installing.svg";

} // namespace nubo
