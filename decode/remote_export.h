// A learned remote written out whole: every key into one lircd.conf or one
// ir-keytable keymap, or a file for each key (Pronto hex, mode2) named after it.
#pragma once

#include <string>
#include <vector>

#include "decode/ir_export.h"
#include "decode/remote_file.h"

namespace tavik {

struct ExportedFile {
  std::string name;  // a file of its own for each key ("KEY_POWER.mode2"); empty for the one file
  std::string text;
};

struct RemoteExport {
  std::vector<ExportedFile> files;  // none when `error` is set
  std::vector<std::string> notes;   // keys left out and why, the writers' own notes
  std::string error;
};

// The carrier a remote is written with where a key knows none.
inline constexpr int kDefaultCarrierHz = 38000;

// Whether `format` writes a file for each key rather than one for the remote.
[[nodiscard]] bool ExportsKeyByKey(ExportFormat format);

// The remote in `format`. A key named more than once (several presses) is
// written once, from its first press. lircd.conf: one remote named after the
// remote, each key after its name, at the first carrier a key knows (else
// `carrier_hz`). keymap: every key whose name is a Linux key name and whose
// code was named; the others are left out with a note. Other formats: one file
// for each key, named after the key with the format's ending, at the key's own
// carrier (else the remote's).
[[nodiscard]] RemoteExport ExportRemote(const Remote& remote, ExportFormat format,
                                        int carrier_hz = kDefaultCarrierHz);

// A key's name made fit for a file name: "/" and control characters become "_";
// "." and ".." and the empty name become "key".
[[nodiscard]] std::string FileNameOfKey(const std::string& key);

}  // namespace tavik
