// application/x-www-form-urlencoded bodies: every byte but letters, digits and "-._~" is
// written as %XX (so "+", "/" and "=" of a Base64 value are escaped too) and a space
// as "+".
#pragma once

#include <string>
#include <string_view>

#include "engine/services/IHttpClient.h"

namespace engine {

/// Encodes one name or value.
std::string FormEscape(std::string_view text);
/// Decodes one name or value ("+" is a space; a broken %XX is kept as written).
std::string FormUnescape(std::string_view text);
/// Encodes a whole form as "name=value&name=value" (fields in name order).
std::string EncodeForm(const HttpForm& form);
/// Decodes a body made by EncodeForm; a later duplicate name wins.
HttpForm DecodeForm(std::string_view body);

}  // namespace engine
