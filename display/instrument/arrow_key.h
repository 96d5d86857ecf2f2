#pragma once
// The four arrow keys, as the cursors of both views take them.

namespace display {

enum class ArrowKey { Left, Up, Right, Down };

} // namespace display
