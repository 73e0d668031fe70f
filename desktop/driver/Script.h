// The driver's script language: one command a line, words separated by spaces, "quoted strings" may
// hold spaces, # starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Events.h"

namespace driver {

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string text() const { return "script:" + std::to_string(line) + ": " + message; }
};

// Splits a line into words; nothing when a quote is left open.
std::optional<std::vector<std::string>> tokenize(const std::string& line, std::string& error);

// Parses and checks every line. `extra` names commands that are checked when they run (e.g. "host").
std::optional<std::vector<Command>> parseScript(const std::string& text,
                                                const std::vector<std::string>& extra, ScriptError& error);

// Numbers as the commands take them.
bool parseNumber(const std::string& s, double& out);
bool parseInt(const std::string& s, long& out);
// A key name or a chord such as "ctrl+shift+z": the modifiers first, the key last.
std::optional<std::vector<int>> parseKeyChord(const std::string& s);
// "left" or "right".
std::optional<engine::TouchButton> parseButton(const std::string& s);

}  // namespace driver
