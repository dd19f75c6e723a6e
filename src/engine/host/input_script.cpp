/*
 * Turns the text of an input script into events grouped by frame number. ParseInputScript walks
 * the lines, skips blank and comment lines and hands the others to ParseLine, which picks the
 * event by its verb and appends it to that frame's list. Helpers report a problem as a text, with
 * "" for success, and the first problem ends the parse with its line number put in front.
 */
#include "engine/host/input_script.h"

#include <cmath>
#include <sstream>

#include "engine/core/charconv.h"

namespace engine {
namespace {

bool ParseInt(const std::string& word, int64_t& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = FromChars(word.data(), end, out);
  // The whole word must be used up: for "12x" parsing stops at the x, ptr is not end and the word
  // is refused.
  return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& word, float& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = FromChars(word.data(), end, out);
  // Number parsing also accepts words such as "inf" and "nan", which are no use as pixel
  // positions, so they are refused here.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The quoted text after `text PATH`: escapes \" \\ \n and \xNN; returns an error text or "".
std::string ParseQuoted(std::istringstream& in, std::string& out) {
  std::string rest;
  std::getline(in, rest);
  const size_t open = rest.find_first_not_of(" \t");
  if (open == std::string::npos || rest[open] != '"') return "text needs a quoted string";
  size_t i = open + 1;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    if (rest[i] != '\\') {
      out += rest[i];
      continue;
    }
    if (++i >= rest.size()) return "unfinished escape";
    const char e = rest[i];
    if (e == '"' || e == '\\') {
      out += e;
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 'x' && i + 2 < rest.size()) {
      const std::string hex = rest.substr(i + 1, 2);
      unsigned value = 0;
      auto [ptr, ec] = FromChars(hex.data(), hex.data() + 2, value, 16);
      // A single valid digit, as in \x4g, parses without an error code but stops early; the
      // pointer check catches it.
      if (ec != std::errc() || ptr != hex.data() + 2) return "bad \\x escape";
      out += static_cast<char>(value);
      i += 2;
    } else {
      return "unknown escape";
    }
  }
  if (i >= rest.size()) return "unterminated string";
  if (rest.find_first_not_of(" \t", i + 1) != std::string::npos) {
    return "unexpected text after the string";
  }
  return "";
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The line without its comment: a "#" outside double quotes starts one.
std::string WithoutComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Skipping the escaped character keeps \" from ending the quoted text, so in "a\"#b" the #
    // stays part of the text. Outside quotes a backslash has no special meaning.
    if (quoted && line[i] == '\\') {
      ++i;  // an escaped character inside a quoted text
      continue;
    }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string ParseLine(const std::string& line, int number, InputScript& script) {
  std::istringstream in(WithoutComment(line));
  std::string frameWord, verb;
  in >> frameWord >> verb;
  int64_t frame = 0;
  if (!ParseInt(frameWord, frame) || frame < 1) return "expected a frame number of 1 or more";
  if (verb == "tap") {
    // The rest of the line: object names may hold spaces ("Mask Scroll View").
    std::string rest;
    std::getline(in, rest);
    const std::string path = Trimmed(rest);
    if (path.empty()) return "tap needs a UI object path";
    script.byFrame[frame].push_back(ScriptedTap{path, number});
    return "";
  }
  if (verb == "screen") {
    std::string wWord, hWord, extra;
    in >> wWord >> hWord;
    int64_t w = 0, h = 0;
    // The range is checked on the 64-bit values, so narrowing them to int below cannot lose
    // anything. A missing word is empty and fails ParseInt, which gives the same error.
    if (!ParseInt(wWord, w) || !ParseInt(hWord, h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
      return "screen needs a width and a height of 1 to 16384 pixels";
    }
    if (in >> extra) return "unexpected text after the size";
    script.byFrame[frame].push_back(ScriptedScreen{static_cast<int>(w), static_cast<int>(h)});
    return "";
  }
  // Verbs are compared with ToString(signal), the spelling RecordingInputSink writes, so recorded
  // signals read back.
  for (const AppSignal signal : {AppSignal::Back, AppSignal::FocusLost}) {
    if (verb != ToString(signal)) continue;
    std::string extra;
    if (in >> extra) return "unexpected text after \"" + verb + "\"";
    script.byFrame[frame].push_back(signal);
    return "";
  }
  if (verb == "text") {
    ScriptedText typed;
    typed.line = number;
    // The path runs to the opening quote and may hold spaces.
    std::string rest;
    std::getline(in, rest);
    const size_t quote = rest.find('"');
    // Without a quote, substr takes the whole rest as the path; ParseQuoted then gets an empty
    // stream and reports the missing string.
    typed.path = Trimmed(rest.substr(0, quote));
    if (typed.path.empty()) return "text needs a UI object path";
    std::istringstream quoted(quote == std::string::npos ? "" : rest.substr(quote));
    if (std::string error = ParseQuoted(quoted, typed.text); !error.empty()) return error;
    script.byFrame[frame].push_back(typed);
    return "";
  }
  PointerEvent event;
  if (verb == "down") {
    event.phase = PointerPhase::Down;
  } else if (verb == "move") {
    event.phase = PointerPhase::Move;
  } else if (verb == "up") {
    event.phase = PointerPhase::Up;
  } else {
    return "unknown event \"" + verb + "\" (down, move, up, tap, text, screen, back or focus_lost)";
  }
  std::string xWord, yWord, extra;
  in >> xWord >> yWord;
  if (!ParseFloat(xWord, event.position.x) || !ParseFloat(yWord, event.position.y)) {
    return verb + " needs two pixel coordinates";
  }
  if (in >> extra) return "unexpected text after the coordinates";
  script.byFrame[frame].push_back(event);
  return "";
}

}  // namespace

InputScriptResult ParseInputScript(const std::string& text) {
  InputScriptResult result;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number matches what a text editor shows.
    ++number;
    // Files with Windows line ends leave a '\r' here, which would otherwise stick to the last word
    // or path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string error = ParseLine(line.substr(start), number, result.script);
    if (!error.empty()) {
      result.error = "line " + std::to_string(number) + ": " + error;
      // Events from the good lines before the bad one are dropped as well, so a failed parse never
      // yields half a script.
      result.script.byFrame.clear();
      return result;
    }
  }
  return result;
}

}  // namespace engine
