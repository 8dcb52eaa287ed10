#include "server/dict_list.h"

#include <cstring>
#include <string_view>

#include "server/peer_path.h"

namespace {

constexpr char kSeparator = '\t';

// The kind of a list item's letter; -1 for any other byte.
int KindOfLetter(char letter) {
  switch (letter) {
    case 'S':
      return kDictKindSystem;
    case 'W':
      return kDictKindWritable;
    case 'U':
      return kDictKindUser;
    case 'O':
      return kDictKindOther;
    case 'L':
      return kDictKindLearning;
    default:
      return -1;
  }
}

}  // namespace

Status ParseDictList(const char* list, DictNameRecord (&records)[kMaxDictNames],
                     int* count) {
  *count = 0;
  if (list == nullptr) return status::kBadArgument;
  size_t length = strnlen(list, kMaxDictListBytes + 1);
  if (length > static_cast<size_t>(kMaxDictListBytes)) return status::kBadArgument;

  std::string_view rest(list, length);
  while (!rest.empty() && *count < kMaxDictNames) {
    size_t start = rest.find_first_not_of(kSeparator);
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    size_t end = rest.find(kSeparator);
    std::string_view item = rest.substr(0, end);
    rest.remove_prefix(item.size());

    int kind = KindOfLetter(item.front());
    if (kind < 0) return status::kBadArgument;
    std::string_view path = item.substr(1);
    // A path cut to fit would name another file, and a relative one a file
    // in whatever folder the server runs in: such a record goes to the engine
    // without its path, which the engine refuses as the record that failed.
    if (path.size() >= static_cast<size_t>(kDictPathBytes) || !IsPeerPath(path)) {
      path = {};
    }
    DictNameRecord& record = records[*count];
    record.kind = static_cast<int16_t>(kind);
    std::memset(record.path, 0, sizeof(record.path));
    if (!path.empty()) std::memcpy(record.path, path.data(), path.size());
    ++*count;
  }
  return *count > 0 ? status::kOk : status::kBadArgument;
}
