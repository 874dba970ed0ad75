// The seam through which Qt-free logic shows an error or asks a yes/no question.
#pragma once

#include <string>

namespace tavik {

// The windows answer through real message boxes, the command-line decoder
// through standard error and fixed answers, and tests through a recorder.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void ShowError(const std::string& text) = 0;
  // True only for "Yes".
  virtual bool AskYesNo(const std::string& question) = 0;
};

}  // namespace tavik
