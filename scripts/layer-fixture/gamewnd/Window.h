#pragma once
#include "core/Helper.h"
