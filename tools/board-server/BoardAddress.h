#pragma once
// The board's own address in what the board server serves: a board folder writes it as a
// mark ("{board}"), and the server puts the address it is really served on in its place,
// in its text files and in the text entries of its ZIP packages, so one built board serves
// on any port.

#include <filesystem>
#include <string>
#include <string_view>

namespace board {

// Whether a file of that name is text that may hold the mark (XML, HTML, scripts, ...).
bool holdsText(const std::filesystem::path& name);

// Every mark of the text replaced by the address; false when the text held none.
bool fillAddress(std::string& text, std::string_view mark, std::string_view address);

// A ZIP archive with the address in place of the mark in its text entries (each keeps its
// name, compression and date; the other entries are copied as they are). False, the bytes
// unchanged, when no entry holds the mark or the bytes are no archive that can be read.
bool fillAddressInZip(std::string& zip, std::string_view mark, std::string_view address);

}  // namespace board
