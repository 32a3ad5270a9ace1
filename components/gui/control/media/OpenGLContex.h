// A frame sink: receives the background-video engine's pictures without a signal.
#pragma once

#include <QImage>

class OpenGLContex
{
public:
    // Called on the engine's video thread with its hand-over lock held: return quickly, never
    // call back into the engine. The image shares the engine's frame buffer, which the next
    // picture overwrites: copy what is kept.
    virtual void pushFrame(QImage image) = 0;

protected:
    ~OpenGLContex() = default;
};
