// The screen's horizontal logical DPI, where the design reads GetDeviceCaps(LOGPIXELSX): the
// primary screen's logical dots per inch, 96 without a screen.
#pragma once

#include "ProcessWideLayer.h"

class QtDpiSource;

class DpiSource : public platform::ProcessWideLayer<DpiSource, QtDpiSource>
{
public:
    virtual ~DpiSource() = default;
    virtual int LogicalDpiX() const = 0;
};

class QtDpiSource : public DpiSource
{
public:
    int LogicalDpiX() const override;
};
