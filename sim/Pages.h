#pragma once
// The simulator's HTML pages (sim/pages/*.html), compiled into the executable.
#include <string_view>

namespace sim {

// The page's text by file name ("login_form.html"); empty when unknown.
std::string_view Page(std::string_view name);

}  // namespace sim
