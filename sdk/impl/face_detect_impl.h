// The face verification flow as its callers see it. The game's switch that enables it is not
// offered yet, so it stays disabled and every start is refused.
#pragma once

#include <cstdint>
#include <string>

class FaceDetectImpl
{
public:
    class Delegate
    {
    public:
        // The flow's result on the UI thread: code, message, extra text.
        virtual void OnFaceDetectResult(int code, const std::string &message,
                                        const std::string &extra) = 0;

    protected:
        ~Delegate() = default;
    };

    struct Request
    {
        std::uintptr_t parent = 0;
        std::string scene;
        Delegate *delegate = nullptr;
    };

    static FaceDetectImpl &GetInstance();

    bool IsEnabled() const { return false; }
    // False with "face detect not enable" while the flow is disabled.
    bool StartDetect(const Request &request);

private:
    FaceDetectImpl() = default;
};
