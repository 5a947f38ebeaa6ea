// The scene of a headless play as one line of JSON.
#pragma once

#include <string>

#include "headless_play.h"

namespace headless {

std::string dump(const HeadlessPlay& play);

}  // namespace headless
