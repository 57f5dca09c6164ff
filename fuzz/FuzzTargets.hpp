#pragma once
// The inputs the fuzzers feed to the engine's readers. Each target returns
// normally for every input, refused or not; a crash, a hang, a sanitizer
// report or an exception other than the reader's own error is a fault.
// The fuzzers (one per target) and the regression replay in the tests
// share these.

#include <string_view>

namespace sc::fuzz {

/// A scene file's text, built as the loader builds it.
void sceneFileInput(std::string_view text);
/// Driver script lines run against a small scene of built-in components.
void driverInput(std::string_view script);
/// A build-settings file's text.
void configInput(std::string_view text);
/// The bytes of the settings database file, opened, read and written.
void storeInput(std::string_view bytes);

}  // namespace sc::fuzz
