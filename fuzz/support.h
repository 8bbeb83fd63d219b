#pragma once
// What the fuzz targets share: a process context set up once with the application description
// the build wrote, and scratch files for the readers that take a file name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace panolcd::fuzz {

// Resets the process context with the stream classes registered and the description loaded. The
// context is made anew for every input, so that no input sees what an earlier one left.
void FreshContext();

// The messages the user was shown since FreshContext.
int MessagesShown();

// Writes the bytes to a file of that name in this process's scratch folder and answers its path.
std::string ScratchFile(std::string_view name, std::string_view bytes);
// The scratch folder with its separator; it holds copies of the sample's fonts and pictures.
const std::string& ScratchDir();

std::string ReadWholeFile(const std::string& path);

// Aborts with the message: the fuzzer records the input as a finding.
[[noreturn]] void Fail(const std::string& what);

std::string_view AsText(const std::uint8_t* data, std::size_t size);

} // namespace panolcd::fuzz
