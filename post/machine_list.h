// The machine list: the machines (post-processors) the user can choose when writing an
// NC file, each a description shown in the choice lists and the name of its machine
// configuration file in the "Post Processors" folder.
//
// On disk: "KaratoolPost.txt" in the program folder, a profile file with one section
// per row, "POST0" to "POST99", each with the keys "Desc" and "Filename".
// In memory: g_postList, 100 rows, the used rows first and without gaps, so that the
// index of a description in a choice list is its row number.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kPostListRows = 100;
// Characters of a description or a file name (40-byte fields with the terminator).
inline constexpr std::size_t kPostTextMax = 39;
inline constexpr std::string_view kPostListName = "KaratoolPost.txt";

struct PostEntry {
  std::string description;  // empty: unused row
  std::string fileName;     // configuration file, a name in "Post Processors"
};

extern std::array<PostEntry, kPostListRows>& g_postList;  // in g_post

// g_szAppDir followed by "KaratoolPost.txt".
std::string PostListPath();

// Reads the list file into g_postList: the rows with a description, in file order,
// packed at the start (a gap in the file shifts nothing); every other row is emptied,
// file name included. Texts longer than 39 characters are cut. A missing file gives
// an empty list. Returns the number of rows in use.
int ReadPostList(const std::string& path);
// Writes all 100 rows ("POST%d", "Desc", "Filename"), unused rows with empty values,
// replacing the file once. False (the reason in *error, the file as it was) when it
// exists but cannot be read, is read-only, or could not be written.
bool WritePostList(const std::string& path, std::string* error = nullptr);

// Rows in use (the used rows come first).
int PostListCount();
// The first row whose description equals `description` (case-sensitive), or null.
const PostEntry* FindPostEntry(std::string_view description);
// Swaps rows a and b (both in range).
void SwapPostRows(int a, int b);
// Removes row `row`: the later rows move one place toward the start and the last used
// row is emptied. False for a row out of use.
bool RemovePostRow(int row);
// Puts an entry in the first unused row. False when all 100 rows are in use.
bool AppendPostRow(std::string_view description, std::string_view fileName);
