#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// What a name leads to, links followed, as far as the file service can tell.
enum class FileKind : std::uint8_t {
  nothing,  ///< no file, and none that could be made through it (a missing directory, no access)
  file,     ///< an existing file, told apart from every other by its volume and index
  absent,   ///< no file yet: creating it makes the entry `name` in a directory
  unknown,  ///< an entry that leads to no file, where the system does not show
};

/// The longest entry name that an absent file's identity holds, its terminating zero included.
inline constexpr std::size_t kEntryNameCapacity = 256;

/// One file as the system tells it apart from every other, or the entry that creating it makes.
struct FileIdentity {
  FileKind kind;                  ///< what the name leads to
  std::uint64_t volume;           ///< a file's device or volume; an absent one's directory's
  std::uint64_t index;            ///< a file's inode or file index; an absent one's directory's
  bool inCurrentDirectory;        ///< absent: made in the current directory, not looked up
  char name[kEntryNameCapacity];  ///< absent: the new entry's name, as bytes
};

/// How a platform reads what a name leads to.
class FileIdentities {
 public:
  virtual ~FileIdentities() = default;

  /// What `name` leads to, every link followed; a link to a missing file
  /// leads to that file, absent. Writes `kind` and the members that its kind
  /// uses, no more: the comparison reads no others.
  virtual void identify(const char* name, FileIdentity& identity) = 0;
};

/// Whether `result`, what the name of the file to be created leads to, is
/// one of the files that `inputs` name, or would become one once made. Each
/// input is identified in turn; the current directory only when an absent
/// file's directory must be compared with another one.
bool isAnInput(FileIdentities& files, const FileIdentity& result,
               std::span<const char* const> inputs);
