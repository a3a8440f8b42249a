#include "game/maps/MapNames.h"

#include <algorithm>
#include <cctype>

#include "game/maps/Utf8Check.h"

namespace ty {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

size_t CodePoints(std::string_view s) {
    return size_t(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// C1 controls (U+0080..U+009F) are the two bytes C2 80..C2 9F in UTF-8.
bool HasControl(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (IsControl(c)) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// Removes every case-insensitive occurrence of `word`.
std::string RemoveWord(std::string s, std::string_view word) {
    for (;;) {
        const size_t at = Lower(s).find(word);
        if (at == std::string::npos) return s;
        s.erase(at, word.size());
    }
}

// Spaces and dots at either end go: a name of dots would only name a dot file.
std::string Trim(std::string s) {
    auto space = [](char c) { return c == ' ' || c == '.'; };
    while (!s.empty() && space(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && space(s[start])) ++start;
    return s.substr(start);
}

// The first `count` code points of valid UTF-8 `s`.
std::string Prefix(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return std::string(s.substr(0, i));
}

}  // namespace

MapNameClass ClassifyMapName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.find("modified") != std::string::npos) return MapNameClass::Modified;
    if (lower.find("default") != std::string::npos) return MapNameClass::Default;
    return MapNameClass::Own;
}

bool IsContainsDefaultType(std::string_view fileName) {
    return ClassifyMapName(fileName) != MapNameClass::Own;
}

std::optional<std::string> CheckMapName(std::string_view name) {
    if (name.empty()) return "Enter map name!";
    switch (ClassifyMapName(name)) {
        case MapNameClass::Modified:
            return "Rename map without \"modified\" !";
        case MapNameClass::Default:
            return "Rename map without \"default\" !";
        case MapNameClass::Own:
            break;
    }
    if (FirstInvalidUtf8(name)) return "Map name is not valid text!";
    if (HasControl(name)) return "Map name cannot hold control characters!";
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "Map name cannot hold / or \\ !";
    if (name.find("..") != std::string_view::npos) return "Map name cannot hold \"..\" !";
    if (CodePoints(name) > kMaxMapNameLength)
        return "Map name is longer than " + std::to_string(kMaxMapNameLength) + " characters!";
    return std::nullopt;
}

std::string MapNameOfFile(std::string_view fileName) {
    std::string out(fileName);
    for (size_t at; (at = out.find(".level")) != std::string::npos;) out.erase(at, 6);
    return out;
}

std::string FreeMapName(std::string_view wanted, const std::vector<std::string>& taken) {
    std::string base;
    if (!FirstInvalidUtf8(wanted)) {
        base = std::string(wanted);
    } else {
        for (char c : wanted) base += static_cast<unsigned char>(c) < 0x80 ? c : '_';
    }
    // Separators and controls become spaces, ".." a single dot, and the shipped
    // words go; what is left may be empty.
    std::string safe;
    for (size_t i = 0; i < base.size(); ++i) {
        const auto c = static_cast<unsigned char>(base[i]);
        const bool c1 =
            c == 0xC2 && i + 1 < base.size() && static_cast<unsigned char>(base[i + 1]) <= 0x9F;
        if (c1) {
            ++i;
            safe += ' ';
        } else if (IsControl(c) || c == '/' || c == '\\') {
            safe += ' ';
        } else if (c == '.' && !safe.empty() && safe.back() == '.') {
            continue;
        } else {
            safe += char(c);
        }
    }
    // Removing one word can join the halves of another ("defmodifiedault").
    for (std::string before; before != safe;) {
        before = safe;
        safe = RemoveWord(RemoveWord(safe, "modified"), "default");
        for (size_t at; (at = safe.find("..")) != std::string::npos;) safe.erase(at, 1);
    }
    safe = Trim(safe);
    if (safe.empty()) safe = "Imported map";
    // Room for the longest suffix we could need.
    safe = Trim(Prefix(safe, kMaxMapNameLength - 8));
    auto isTaken = [&](const std::string& n) {
        return std::find(taken.begin(), taken.end(), n) != taken.end();
    };
    if (!isTaken(safe)) return safe;
    for (int n = 2;; ++n) {
        std::string candidate = safe + " (" + std::to_string(n) + ")";
        if (!isTaken(candidate)) return candidate;
    }
}

}  // namespace ty
