#pragma once
// Helpers shared by the fuzz targets. A target that finds its own property
// broken calls Fail, which aborts: libFuzzer then keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Mutes the engine's log on stderr (warnings about refused input would
// otherwise be printed for almost every input). Call from
// LLVMFuzzerInitialize.
void Quiet();

// A folder of this process's own (several fuzzer workers run at once),
// under the temporary folder, emptied on the first call and removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes `size` bytes to `file` as they stand, with no durability wait;
// aborts when it cannot.
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
// The input written to the file `name` in the scratch folder; its path.
std::filesystem::path ScratchFile(std::string_view name, const uint8_t* data, size_t size);

// The game's own data files as kept in the source tree (Config/app.json, ...).
std::filesystem::path SourceDataFolder();

// Prints `what` and aborts.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view s);

}  // namespace fuzz
