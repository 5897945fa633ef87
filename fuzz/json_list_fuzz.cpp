// Fuzzes the {"items":[...]} envelope reader with arbitrary bytes, as lists of integers and of
// strings (the profile's lists): no crash, no exception, a report that agrees with the result,
// and a list that writes back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "util/JsonHelper.h"

namespace {

template <class T>
void Check(std::string_view text) {
  util::JsonReadReport report;
  const std::vector<T> items = util::JsonToList<T>(text, &report);
  // Unreadable text gives nothing; skipped elements always leave a reason.
  if (!report.parsed && (!items.empty() || report.error.empty())) std::abort();
  if (report.skipped > 0 && report.error.empty()) std::abort();

  util::JsonReadReport again;
  const std::vector<T> reread = util::JsonToList<T>(util::ToJson(items), &again);
  if (!again.parsed || again.skipped != 0 || reread != items) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check<int>(text);
  Check<std::string>(text);
  return 0;
}
