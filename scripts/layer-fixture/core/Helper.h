#pragma once
// Planted: the core reaches up to the game window.
#include "gamewnd/Window.h"
#include <gtk/gtk.h>
