// The Broadlink code's clock, shared by its reader and writer.
#pragma once

namespace tavik {

// One tick of a Broadlink code: 269/8192 ms, about 32.84 us.
inline constexpr double kBroadlinkTickUs = 269.0 * 1000.0 / 8192.0;

}  // namespace tavik
