// The translator's window texts and messages.
#pragma once

#include <string_view>

inline constexpr std::string_view kTextProgramName = "VECXLAT";
inline constexpr std::string_view kTextNoFileName = "You have to assign file name.";
inline constexpr std::string_view kTextSameNames = "File names can not be same.";
// Given when OpenNcFile returns null, so a missing file and a folder get the same message.
inline constexpr std::string_view kTextCannotRead = "Can not open file to read.";
inline constexpr std::string_view kTextFileExists = "File Exist, Override?";
// Given before any translation, when the temporary file does not open; kTextWriteFailed comes
// after it, when the commit fails.
inline constexpr std::string_view kTextCannotWrite = "Can not open file to write.";
inline constexpr std::string_view kTextDone = "Translation Done.";
inline constexpr std::string_view kTextReadFailed = "Can not read the NC file.";
inline constexpr std::string_view kTextWriteFailed = "Can not write the new file.";
