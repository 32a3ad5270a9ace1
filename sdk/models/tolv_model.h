// Every record of the account and payment service, by family.
#pragma once

#include "account_model.h"
#include "base_model.h"
#include "config_model.h"
#include "login_methods_model.h"
#include "mobile_login_model.h"
#include "order_model.h"
#include "qrcode_model.h"
#include "subscription_model.h"
#include "user_center_model.h"
#include "user_model.h"
#include "vocabulary.h"
