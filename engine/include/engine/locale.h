#pragma once
// The language the platform's user interface is set to, where the platform says so other than
// through the LC_ALL / LC_MESSAGES / LANG variables.
#include <string>

namespace eng {

/// The browser's language (navigator.language: "zh-CN", "en-US") in a browser build; "" on
/// the desktop, whose language is in the environment.
std::string platformLocale();

}  // namespace eng
