// A whole remote written as a lircd.conf the way LIRC's irrecord writes one:
// parametric where the keys' protocol allows, raw_codes where nothing
// parametric reproduces the captures.
#pragma once

#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_export.h"
#include "decode/ir_time.h"

namespace tavik {

struct KeyToWrite {
  std::string name;                            // the key's name in the remote
  const TIRTime* record = nullptr;             // its analysed capture
  const std::vector<IrCode>* codes = nullptr;  // its recognised codes; recognised here when null
};

// One remote `name` of every key: SPACE_ENC for the NEC family, Sony and any
// other mark-and-space code, RC5 and RC6 (their toggle bit in
// toggle_bit_mask) for those; header, one, zero, plead and ptrail measured;
// pre_data for the leading bits all keys share; `repeat` for a NEC-style
// repeat frame; `gap` from the captured frame period (CONST_LENGTH), else the
// shortest silence after a frame; `frequency` from `carrier_hz`. Each remote
// is sent by LIRC's rules and compared with the captures (LIRC's default
// tolerances, 30 % or 100 us); where it does not reproduce them the keys are
// written as raw_codes with a note saying why. Keys of different protocols
// (the NEC family counts as one) go into remotes of their own, the first
// named `name`, the others `name`_rc5, `name`_sony12 and so on
// (`name`_unnamed for codes the recogniser does not name); a note then names
// its remote. A key's
// name that repeats gets "_2", "_3"... An error (and no text) for a capture
// with no durations or with one LIRC cannot hold.
[[nodiscard]] ExportResult ExportLircdRemote(const std::vector<KeyToWrite>& keys,
                                             const std::string& name, int carrier_hz);

}  // namespace tavik
