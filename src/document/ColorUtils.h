#pragma once

#include "framework/Color.h"

// Colour arithmetic.
namespace ColorUtils {

// c with each of its red, green and blue channels multiplied by f: a factor
// above 1 lightens, below 1 darkens. Each product drops its fraction (towards
// zero) and lands in 0..255: a product above 255 gives 255 and a negative one 0,
// so lightening a channel of 200 by 1.33 gives 255.
framework::Color brightness(framework::Color c, double f);

} // namespace ColorUtils
