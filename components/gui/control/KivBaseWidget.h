// A plain widget that keeps a copy of its view parameter map for its lifetime.
#pragma once

#include "ViewParams.h"

#include <QWidget>

class KivBaseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KivBaseWidget(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivBaseWidget() override;

    const ViewParams &params() const { return m_params; }

private:
    ViewParams m_params;
};
