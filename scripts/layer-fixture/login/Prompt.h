#include "ui/Button.h"
