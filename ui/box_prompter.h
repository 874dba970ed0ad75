// The Prompter that windows hand to the Qt-free core: errors in the error box,
// questions in the question box.
#pragma once

#include <string>

#include "base/prompter.h"

namespace tavik {

class BoxPrompter : public Prompter {
 public:
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
};

}  // namespace tavik
