#pragma once
// UTF-8 helpers for player-entered text (IME, pastes, input scripts): text that reaches a widget
// or the save is always valid UTF-8, and limits count characters, never bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Replaces every invalid sequence (stray continuation bytes, overlong forms, surrogates, values
// past U+10FFFF, cut-off sequences) by U+FFFD; valid text comes back unchanged.
std::string Repair(std::string_view text);
bool IsValid(std::string_view text);
// Code points of valid UTF-8.
std::vector<char32_t> Decode(std::string_view text);
std::string Encode(char32_t codepoint);
size_t CharacterCount(std::string_view text);
// The first `limit` characters of valid UTF-8 (the whole text when it is shorter).
std::string Truncate(std::string_view text, size_t limit);
// Valid UTF-8 without its last character.
std::string DropLast(std::string_view text);

}  // namespace engine::utf8
