#include "ui/Button.h"
#include "login/Prompt.h"
