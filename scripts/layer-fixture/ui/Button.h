#pragma once
#include "browser/View.h"
