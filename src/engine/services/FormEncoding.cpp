/*
 * Converts between form fields and their URL-encoded text. Escaping and unescaping work on single
 * names or values; the form functions add and split the "&" and "=" separators. Separators inside
 * a value are escaped, so a body can be split first and unescaped afterwards.
 */
#include "engine/services/FormEncoding.h"

#include <cctype>

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string FormEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Bytes above 0x7F may be negative as `char`, which would break `isalnum` and the table index
    // below.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High four bits first, then the low four: "/" is 0x2F and becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FormUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // A literal plus arrives as "%2B", so a bare one can only mean a space.
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string EncodeForm(const HttpForm& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    out += FormEscape(name);
    out += '=';
    out += FormEscape(value);
  }
  return out;
}

HttpForm DecodeForm(std::string_view body) {
  HttpForm form;
  while (!body.empty()) {
    const auto amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    if (!pair.empty()) {
      // Split at the first "=": "a=b=c" gives name "a" and value "b=c", and "a" alone gives an
      // empty value.
      const auto eq = pair.find('=');
      const std::string_view name = pair.substr(0, eq);
      const std::string_view value =
          eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
      form[FormUnescape(name)] = FormUnescape(value);
    }
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return form;
}

}  // namespace engine
