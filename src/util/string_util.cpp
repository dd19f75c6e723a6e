/*
 * Builds strings by appending to one buffer that lives in the game context and is emptied as each
 * operation starts. Format walks its pattern once and hands a single opening brace to a helper,
 * which either writes the argument or reports 0 so that the brace is copied as plain text. The
 * other operations join, split or cut their texts in the same buffer. Returning it by value copies
 * the text, so the buffer keeps its capacity for the next call.
 */
#include "util/string_util.h"

#include "engine/core/charconv.h"
#include "engine/core/log.h"
#include "util/game_context.h"

namespace {

// The one builder every operation reuses (`_sb`), a part of the game context; emptied at the
// start of each operation.
struct FormatBuffer {
  // Clearing leaves this capacity in place, so the cost is paid once per game context; after a
  // reset the next operation makes and reserves a new buffer.
  FormatBuffer() { text.reserve(StringUtil::_defaultBufferSize); }
  std::string text;
};

std::string& _sb() {
  std::string& buffer = GameContext::Part<FormatBuffer>().text;
  buffer.clear();
  return buffer;
}

// Appends the placeholder at the start of `rest` ("{index[:pattern]}") and returns its length,
// or 0 when it is not a placeholder that can be filled.
std::size_t AppendPlaceholder(std::string& out, std::string_view rest,
                              std::span<const FormatArg> args) {
  // For "{0:000} m" the closing brace is at 6, the inner text is "0:000" and the result is 7.
  const auto close = rest.find('}');
  if (close == std::string_view::npos) return 0;
  const std::string_view inner = rest.substr(1, close - 1);
  const auto colon = inner.find(':');
  const std::string_view indexText = inner.substr(0, colon);
  std::size_t index = 0;
  const auto [end, ec] =
      engine::FromChars(indexText.data(), indexText.data() + indexText.size(), index);
  // The index text must be a number to its last character, so "{}" and "{1x}" are refused before
  // anything is appended.
  if (indexText.empty() || ec != std::errc() || end != indexText.data() + indexText.size() ||
      index >= args.size()) {
    return 0;
  }
  if (colon == std::string_view::npos) {
    args[index].AppendText(out);
  } else if (!args[index].AppendFormatted(out, inner.substr(colon + 1))) {
    return 0;
  }
  return close + 1;
}

}  // namespace

std::string StringUtil::Format(std::string_view format, std::span<const FormatArg> args) {
  std::string& sb = _sb();
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Tested before placeholders, so "{{0}}" gives "{0}" and not the argument.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      sb.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      if (const std::size_t used = AppendPlaceholder(sb, format.substr(i), args)) {
        i += used;
        continue;
      }
    }
    sb.push_back(c);
    ++i;
  }
  return sb;
}

std::string StringUtil::Append(std::initializer_list<std::string_view> texts) {
  std::string& sb = _sb();
  for (std::string_view t : texts) sb.append(t);
  return sb;
}

std::string StringUtil::Append(std::string_view text1, std::string_view text2,
                               std::string_view text3, std::string_view text4,
                               std::string_view text5) {
  std::string& sb = _sb();
  sb.append(text1).append(text2);
  for (std::string_view t : {text3, text4, text5}) {
    if (!t.empty()) sb.append(t);
  }
  return sb;
}

std::string StringUtil::AppendValues(const FormatArg& a, const FormatArg& b) {
  std::string& sb = _sb();
  a.AppendText(sb);
  b.AppendText(sb);
  return sb;
}

std::string StringUtil::AppendLine(std::initializer_list<std::string_view> texts) {
  std::string& sb = _sb();
  for (std::string_view t : texts) sb.append(t).push_back('\n');
  return sb;
}

std::string StringUtil::AppendLine(std::string_view text1, std::string_view text2,
                                   std::string_view text3, std::string_view text4,
                                   std::string_view text5) {
  std::string& sb = _sb();
  sb.append(text1).push_back('\n');
  sb.append(text2).push_back('\n');
  // Here the empty test matters: without it each unused text would add a blank line.
  for (std::string_view t : {text3, text4, text5}) {
    if (!t.empty()) sb.append(t).push_back('\n');
  }
  return sb;
}

std::string StringUtil::AppendLineNotEnd(std::initializer_list<std::string_view> texts) {
  std::string& sb = _sb();
  // A flag, not a test for an empty buffer, so a leading empty text keeps its break: "" and "a"
  // give "\na".
  bool first = true;
  for (std::string_view t : texts) {
    if (!first) sb.push_back('\n');
    sb.append(t);
    first = false;
  }
  return sb;
}

std::string StringUtil::Insert(std::string_view text, int insertIndex,
                               std::string_view insertText) {
  std::string& sb = _sb();
  sb.append(text);
  // An index equal to the length is valid and appends at the end.
  if (insertIndex >= 0 && static_cast<std::size_t>(insertIndex) <= text.size()) {
    sb.insert(static_cast<std::size_t>(insertIndex), insertText);
  }
  return sb;
}

std::string StringUtil::Replace(std::string_view text, std::string_view oldText,
                                std::string_view newText) {
  std::string& sb = _sb();
  // An empty search text would match without moving forward, and the loop below would never end.
  if (oldText.empty()) return sb.append(text);
  std::size_t from = 0;
  for (auto at = text.find(oldText); at != std::string_view::npos; at = text.find(oldText, from)) {
    sb.append(text.substr(from, at - from)).append(newText);
    // The search goes on behind the match in the source, so inserted text is not searched again:
    // "a" to "aa" turns "aba" into "aabaa".
    from = at + oldText.size();
  }
  sb.append(text.substr(from));
  return sb;
}

std::string StringUtil::Remove(std::string_view text, int startIndex, int length) {
  std::string& sb = _sb();
  // Signs are tested before the casts, since start 5 with length -1 would wrap round to 4 and
  // pass.
  if (startIndex < 0 || length < 0 ||
      static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(length) > text.size()) {
    engine::Log::Error("StringUtil.Remove : out of range");
    return {};
  }
  sb.append(text.substr(0, startIndex)).append(text.substr(startIndex + length));
  return sb;
}
