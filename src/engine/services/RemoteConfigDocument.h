// The document a remote-configuration server answers with: one JSON object of key → value
// (numbers, booleans, strings; arrays and objects are kept as their JSON text, as a
// configuration server hands them over). Text nested deeper than a configuration needs is
// refused before it is parsed, so a hostile answer cannot exhaust the stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/IRemoteConfig.h"

namespace engine {

/// The values of a configuration document, or nothing (with `error` set) when the text is
/// not a JSON object or is nested more than 32 levels deep.
std::optional<ConfigMap> ParseConfigDocument(std::string_view text, std::string& error);

}  // namespace engine
