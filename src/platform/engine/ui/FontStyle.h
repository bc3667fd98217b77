/*
 * Defines the choice between normal, bold, italic and combined type.
 */
#pragma once

namespace platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace platform
