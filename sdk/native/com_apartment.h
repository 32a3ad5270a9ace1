// The calling thread's COM apartment, which the design initialises at start-up and releases at
// shutdown. Nothing here needs COM: initialising succeeds and does nothing. Tests replace the
// layer to play a failing initialisation.
#pragma once

#include "ProcessWideLayer.h"

class NoComApartment;

class ComApartment : public platform::ProcessWideLayer<ComApartment, NoComApartment>
{
public:
    enum class Model { ApartmentThreaded, Multithreaded };
    virtual ~ComApartment() = default;
    // 0 on success (also when the thread runs COM already), a negative result otherwise.
    virtual long Initialize(Model model) = 0;
    virtual void Uninitialize() = 0;
};

class NoComApartment : public ComApartment
{
public:
    long Initialize(Model) override { return 0; }
    void Uninitialize() override {}
};
