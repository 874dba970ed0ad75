// The recogniser's names for a train built in the tests, as texts.
#pragma once

#include <string>
#include <vector>

#include "decode/protocol_recogniser.h"
#include "decode/train_builder.h"

namespace tavik::testing {

inline std::vector<std::string> NamedCodes(const Train& train_ms) {
  std::vector<std::string> texts;
  for (const IrCode& code : RecogniseCodes(RecordOf(train_ms))) texts.push_back(CodeText(code));
  return texts;
}

}  // namespace tavik::testing
