// A label whose text is a localization term: it shows the term's text in the current
// language each time it is shown (the template's own text stands until then).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace profile {

/// Shows a term on its node's text.
class TermText : public engine::Cloneable<TermText, engine::Behaviour> {
 public:
  std::string term;  ///< the term ("Store_Title")

  const char* TypeName() const override { return "TermText"; }
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace profile
