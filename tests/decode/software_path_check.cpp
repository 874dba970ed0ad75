// Compiled alone, with a long double that is not the x87 type: the decoder's
// arithmetic must then be the software extended type.
#include <type_traits>

#include "base/extended_float.h"

static_assert(!tavik::kLongDoubleIsX87, "this check is compiled with a plain-double long double");
static_assert(std::is_same_v<tavik::Extended, tavik::SoftExtended>,
              "without the x87 type the decoder computes in the software extended type");
