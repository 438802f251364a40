// What the program tells the platform layer about itself: its names, icon, fonts, windows.
#pragma once

#include "ui/Product.h"

platform::Product tramzel_product();
