#pragma once
// The inputs the fuzzers feed to the engine's readers. Each target returns
// normally for every input, refused or not; a crash, a hang, a sanitizer
// report or an exception other than the reader's own error is a fault.
// The fuzzers (one per target) and the regression replay in the tests
// share these.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sc::fuzz {

/// A scene file's text, built as the loader builds it, then played: frames, every operation of
/// every component and a trigger entry on every object, then six seconds more.
void sceneFileInput(std::string_view text);
/// Mutates the scene file's text at `data` (`size` bytes, room for `maxSize`) in a way that
/// knows the format (a reference emptied, prefabs made to multiply) or, most often or when it
/// cannot, by libFuzzer's own `fallback`; returns the new size.
size_t sceneFileMutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed,
                       size_t (*fallback)(uint8_t*, size_t, size_t));
/// Driver script lines run against a small scene of built-in components.
void driverInput(std::string_view script);
/// A build-settings file's text.
void configInput(std::string_view text);
/// The bytes of the settings database file, opened, read and written.
void storeInput(std::string_view bytes);

}  // namespace sc::fuzz
