/*
 * Makes outside text printable for a message by escaping it byte by byte, after cutting it to the
 * limit.
 */
#include "quoted_text.h"

namespace digitiser {

std::string quotedText(std::string_view text) {
    const std::string_view shown = text.substr(0, kQuotedTextLimit);
    std::string out = "'";
    for (const char c : shown) {
        // char may be signed; without this, bytes from 0x80 up would be negative and index outside
        // kHex. Byte 0x1B gives \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte > 0x7E) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '\'';
    // Added after the closing quote, so it cannot be mistaken for quoted text.
    if (text.size() > shown.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

} // namespace digitiser
