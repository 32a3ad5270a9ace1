// The feedback core's three failures: the core itself, the feedback service and its file store.
#pragma once

#include <stdexcept>
#include <string>

namespace feedback {

class FeedbackSdkException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace api {
class FBApiException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace api

namespace fp {
class FPApiException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace fp

} // namespace feedback
