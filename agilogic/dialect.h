#pragma once

namespace agilogic {

// The two ways logic source is written: `.txt` files (the form the decompiler writes by
// default) and `.lgc` files (defines, reserved names, `[` comments, strings joined without a
// space, word numbers from 1).
enum class Dialect { txt, lgc };

}  // namespace agilogic
