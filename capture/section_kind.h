#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vortan {

// The section kinds of a backing track, as the song stores them. Each has a
// pattern library file named after it (section name + ".$LB"). A stored
// byte above 6 is kept as it comes and names no library.
enum class SectionKind : uint8_t {
  kIntro = 0,
  kNormal = 1,
  kVari = 2,
  kFill1 = 3,
  kFill2 = 4,
  kEnding = 5,
  kUser = 6,
  kNone = 255,  // not set
};

constexpr int kSectionKindCount = 7;

// Every section kind, in the order of their codes.
constexpr std::array<SectionKind, kSectionKindCount> kSectionKinds = {
    SectionKind::kIntro, SectionKind::kNormal, SectionKind::kVari,
    SectionKind::kFill1, SectionKind::kFill2,  SectionKind::kEnding,
    SectionKind::kUser};

// The section names, by code: the one list every program and the page use.
constexpr std::array<std::string_view, kSectionKindCount> kSectionNames = {
    "Intro", "Normal", "Vari", "Fill1", "Fill2", "Ending", "User"};

// The code of a kind, which also indexes the tables by section kind.
constexpr size_t SectionIndex(SectionKind kind) {
  return static_cast<size_t>(kind);
}

// One of the seven kinds (not a stored byte above 6, nor kNone).
constexpr bool IsSectionKind(SectionKind kind) {
  return SectionIndex(kind) < kSectionKindCount;
}

// "Intro" ... "User"; "" for any other value.
constexpr std::string_view SectionName(SectionKind kind) {
  return IsSectionKind(kind) ? kSectionNames[SectionIndex(kind)] : "";
}

}  // namespace vortan
