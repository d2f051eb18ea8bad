#pragma once

#include <array>

namespace platform {

// Fills `characters` with the Unicode character of each byte of code page `number`, as the
// system's converter gives it, a byte it leaves undefined standing for the character of its own
// number. False when the system does not know the page or a byte does not stand alone (a page
// of several bytes per character).
bool system_code_page_characters(unsigned number, std::array<char32_t, 256>& characters);

}  // namespace platform
