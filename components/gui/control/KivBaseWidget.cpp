#include "KivBaseWidget.h"

KivBaseWidget::KivBaseWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
{}

KivBaseWidget::~KivBaseWidget() = default;
