/*
 * Turns script text into InputEvents and hands them to Input as their frames come up. Parse cuts
 * the text into lines, ParseLine splits each one and matches its event word against a table, and
 * ReadValues checks and converts the values. Load passes a fully parsed script to Use, which sorts
 * it by frame and makes it the active one; Play then walks forward through it. The helpers report
 * trouble as text, with an empty string for success, and Parse puts the file name and line number
 * in front.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/input/input.h"

namespace engine {

namespace {
using Type = InputEvent::Type;

struct EventSyntax {
  std::string_view word;
  Type type;
  // The count leaves out the frame number and the event word: 3 for "5 touch-down 0 100 200".
  // ReadValues indexes the words on the strength of it, so a wrong count here means a read past
  // the end there.
  int values;  // words after the event name; -1: pad id then a name to the end of the line
};
constexpr EventSyntax kEvents[] = {
    {"key-down", Type::KeyDown, 1},        {"key-up", Type::KeyUp, 1},
    {"mouse-move", Type::MouseMove, 2},    {"mouse-down", Type::MouseDown, 1},
    {"mouse-up", Type::MouseUp, 1},        {"mouse-wheel", Type::MouseWheel, 1},
    {"touch-down", Type::TouchDown, 3},
    {"touch-move", Type::TouchMove, 3},    {"touch-up", Type::TouchUp, 3},
    {"pad-connect", Type::PadConnect, -1}, {"pad-disconnect", Type::PadDisconnect, 1},
    {"pad-down", Type::PadButtonDown, 2},  {"pad-up", Type::PadButtonUp, 2},
    {"pad-axis", Type::PadAxis, 3},
};

// Both members are views into the text given to Split, so that text must outlive the Line.
struct Line {
  std::vector<std::string_view> words;
  std::string_view rest;  // text after the first three words (a pad name)
};

Line Split(std::string_view text) {
  Line line;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    // Three words are in when the fourth is about to start, so this runs at most once per line.
    // For "1 pad-connect 0 My Pad" it keeps "My Pad" with its inner spaces, which the word list
    // would lose.
    if (line.words.size() == 3) line.rest = text.substr(i);
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    line.words.push_back(text.substr(start, i - start));
  }
  while (!line.rest.empty() && std::isspace(static_cast<unsigned char>(line.rest.back()))) line.rest.remove_suffix(1);
  return line;
}

// The whole word must be an integer that fits an int: "12x" stops before the end and fails, and so
// does an overflowing number.
bool ToInt(std::string_view w, int& out) {
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && end == w.data() + w.size();
}

bool ToFloat(std::string_view w, float& out) {
  // strtof needs a terminated string, which a view into the middle of a line is not.
  std::string s(w);
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The finite check refuses "inf", "nan" and values too large for a float, which strtof itself
  // accepts.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Reads the values of one event into `e`; returns what is wrong, or "" when all is well.
std::string ReadValues(const EventSyntax& syntax, const Line& line, InputEvent& e) {
  // Words 0 and 1 are the frame and the event name, so values start at w[2]. No size check is
  // needed here because ParseLine has compared the count with the table first.
  const auto& w = line.words;
  auto number = [](std::string_view word, float& out) { return ToFloat(word, out); };
  auto id = [](std::string_view word, int& out) { return ToInt(word, out) && out >= 0; };
  auto bad = [](std::string_view what, std::string_view word) {
    return std::string(what) + " '" + std::string(word) + "'";
  };
  switch (syntax.type) {
    case Type::KeyDown:
    case Type::KeyUp: {
      auto key = KeyCodeFromName(w[2]);
      // None has no key behind it, so it is refused even if the name lookup knows it.
      if (!key || *key == KeyCode::None) return bad("unknown key", w[2]);
      e.key = *key;
      return "";
    }
    case Type::MouseMove:
      if (!number(w[2], e.position.x) || !number(w[3], e.position.y)) return "mouse-move needs two numbers";
      return "";
    case Type::MouseWheel:
      if (!number(w[2], e.value)) return "mouse-wheel needs a number of steps";
      return "";
    case Type::MouseDown:
    case Type::MouseUp:
      if (!ToInt(w[2], e.id) || e.id < 0 || e.id > 2) return bad("mouse button must be 0, 1 or 2, not", w[2]);
      return "";
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
      if (!id(w[2], e.id)) return bad("bad touch id", w[2]);
      if (!number(w[3], e.position.x) || !number(w[4], e.position.y)) return "a touch needs an id and two numbers";
      return "";
    case Type::PadConnect:
      if (!id(w[2], e.id)) return bad("bad pad id", w[2]);
      // The name is copied, since the event outlives the script text that the view points into.
      e.name = std::string(line.rest);
      return "";
    case Type::PadDisconnect:
      if (!id(w[2], e.id)) return bad("bad pad id", w[2]);
      return "";
    case Type::PadButtonDown:
    case Type::PadButtonUp:
      if (!id(w[2], e.id)) return bad("bad pad id", w[2]);
      if (!ToInt(w[3], e.index) || e.index < 0 || e.index >= kPadButtonCount)
        return bad("pad button must be 0 to " + std::to_string(kPadButtonCount - 1) + ", not", w[3]);
      return "";
    case Type::PadAxis:
      if (!id(w[2], e.id)) return bad("bad pad id", w[2]);
      if (!ToInt(w[3], e.index) || e.index < 0 || e.index >= kPadAxisCount)
        return bad("pad axis must be 0 to " + std::to_string(kPadAxisCount - 1) + ", not", w[3]);
      if (!number(w[4], e.value) || e.value < -1 || e.value > 1) return bad("axis value must be from -1 to 1, not", w[4]);
      return "";
  }
  return "";
}

// Parses one line that is not blank or a comment; returns what is wrong, or "".
std::string ParseLine(std::string_view text, ScriptedInput& out) {
  Line line = Split(text);
  if (line.words.size() < 2) return "expected a frame number and an event";
  if (!ToInt(line.words[0], out.frame) || out.frame < 1)
    return "bad frame number '" + std::string(line.words[0]) + "' (frames count from 1)";
  auto syntax = std::find_if(std::begin(kEvents), std::end(kEvents), [&](const EventSyntax& s) { return s.word == line.words[1]; });
  if (syntax == std::end(kEvents)) return "unknown event '" + std::string(line.words[1]) + "'";
  std::size_t given = line.words.size() - 2;
  // A pad name may have several words, so pad-connect sets only a minimum; the other events need
  // the exact count.
  bool countOk = syntax->values < 0 ? given >= 1 : given == static_cast<std::size_t>(syntax->values);
  if (!countOk)
    return std::string(syntax->word) + " expects " +
           (syntax->values < 0 ? std::string("a pad id and a name") : std::to_string(syntax->values) + " value(s)");
  // Starts from defaults so that fields the event type does not use keep known values.
  out.event = InputEvent{};
  out.event.type = syntax->type;
  return ReadValues(*syntax, line, out.event);
}

struct Active {
  std::vector<ScriptedInput> events;  // sorted by frame, file order within a frame
  // Index of the first event not yet applied; everything before it has been played.
  std::size_t next = 0;
};
Active& A() {
  static Active a;
  return a;
}
}  // namespace

std::optional<std::vector<ScriptedInput>> InputScript::Parse(std::string_view text, std::string_view fileName,
                                                             std::string& error) {
  std::vector<ScriptedInput> events;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // With no newline left the remainder becomes empty and ends the loop. A newline at the very
    // end also leaves nothing, so it adds no extra line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so that the number in an error matches
    // the line in the file.
    ++number;
    raw = raw.substr(0, raw.find('#'));  // a comment runs to the end of the line
    if (raw.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    ScriptedInput item;
    std::string what = ParseLine(raw, item);
    if (!what.empty()) {
      error = std::string(fileName) + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    }
    events.push_back(std::move(item));
  }
  return events;
}

bool InputScript::Load(const std::string& path) {
  std::string why;
  auto text = ReadAllText(path, kMaxBytes, &why);
  if (!text) {
    Debug::LogError("input script " + path + ": " + why);
    return false;
  }
  std::string error;
  auto events = Parse(*text, path, error);
  if (!events) {
    Debug::LogError("input script " + error);
    return false;
  }
  // Reached only when every line parsed, so a failed load leaves the previously active script in
  // place.
  Use(std::move(*events));
  return true;
}

void InputScript::Use(std::vector<ScriptedInput> events) {
  // The sort must be stable: a key-down and key-up written for the same frame have to be applied
  // in that order.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  A() = Active{std::move(events), 0};
}

void InputScript::Play(int frame) {
  // Events from skipped frames are caught up, not dropped: with events at frames 2, 5 and 5,
  // Play(1) applies none and Play(5) all three. A second Play(5) finds nothing left, as the
  // position only moves forward.
  Active& a = A();
  while (a.next < a.events.size() && a.events[a.next].frame <= frame) Input::Apply(a.events[a.next++].event);
}

void InputScript::Clear() { A() = Active{}; }

}  // namespace engine
