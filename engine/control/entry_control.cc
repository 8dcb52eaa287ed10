// Entries for start and end, version, modes and the dictionary list.

#include <cstring>

#include "engine/control/engine_control.h"
#include "engine/control/engine_entry.h"
#include "engine/control/version_stamp.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/lookup/lookup_caches.h"

namespace {

// The dictionary modules' own operations, which InstallDictListOps(nullptr) puts back.
const DictListOps kDictModules = {&CloseUserDicts,       &CloseLearnDict,
                                  &ClearUserDictList,    &AddWritableUserDict,
                                  &AddReferenceUserDict, &OpenLearnDict};
DictListOps g_dict_ops = kDictModules;

// Fails record |i|: it is marked and its code is returned.
Status FailRecord(DictNameRecord* records, int32_t i) {
  // The record's kind tells the caller which entry of the list failed; the records after it are
  // left as they were.
  records[i].kind = kDictKindFailed;
  return status::DictListFailed(i);
}

}  // namespace

void InstallDictListOps(const DictListOps* ops) {
  // The table is copied, so the caller's struct need not outlive the call.
  g_dict_ops = ops != nullptr ? *ops : kDictModules;
}

Status EngVersion(char* out) {
  if (out == nullptr) return status::kBadArgument;
  return BuildVersionString(out);
}

Status EngInit(const char* folder) { return EngineInit(folder); }

void EngEnd() { EngineTerm(); }

// Each call builds the record from zero, so a letter left out turns its option off: "CK" sets only
// case folding and K. Unknown letters are skipped, and null changes nothing.
void EngSetMode(const char* mode) {
  if (mode == nullptr) return;
  ModeRecord record = {};
  uint8_t s_flag = 0;
  for (const char* p = mode; *p != '\0'; ++p) {
    switch (*p) {
      case 'C':
        record.case_fold = 1;
        break;
      case 'O':
        record.option_o = 1;
        break;
      case 'I':
        record.option_i = 1;
        break;
      case 'D':
        record.option_d = 1;
        break;
      case 'K':
        record.option_k = 1;
        break;
      case 'W':
        record.learning |= 0x01;
        break;
      case 'P':
        record.learning |= 0x02;
        break;
      case 'N':
        record.no_change |= 0x01;
        break;
      case 'S':
        s_flag = 1;
        break;
      default:
        break;
    }
  }
  // The S flag is kept apart from the record and set after it.
  ApplyModeRecord(record);
  SetSFlag(s_flag);
}

Status EngSetDictName(int32_t count, DictNameRecord* records) {
  if (records == nullptr || count < 0 || count > kMaxDictNames)
    return status::kBadArgument;
  // Every earlier dictionary is closed first. A failure at record i therefore leaves records
  // 0..i-1 opened and none after them, and a count of 0 only closes everything.
  g_dict_ops.close_user_dicts();
  g_dict_ops.close_learn_dict();
  g_dict_ops.clear_user_dict_list();
  ReturnZero();
  // User dictionaries listed before the system record are passed 1 here and those after it 0.
  int32_t before_system = 1;
  for (int32_t i = 0; i < count; ++i) {
    DictNameRecord& r = records[i];
    // A path that fills its field without a NUL cannot name a file.
    bool has_path = std::memchr(r.path, '\0', sizeof r.path) != nullptr;
    Status s = 0;
    switch (r.kind) {
      case kDictKindSystem:
        SetSystemDictCode(0);
        before_system = 0;
        break;
      case kDictKindWritable:
      case kDictKindUser:
        if (!has_path) return FailRecord(records, i);
        s = r.kind == kDictKindWritable
                ? g_dict_ops.add_writable_user_dict(r.path, 0, 1, before_system)
                : g_dict_ops.add_reference_user_dict(r.path, 0, before_system);
        // An old user dictionary does not stop the list: its record is marked kDictKindOld and the
        // loop goes on.
        if (s == status::kOldUserDict) {
          r.kind = kDictKindOld;
        } else if (s < 0) {
          return FailRecord(records, i);
        }
        break;
      case kDictKindOther:
        if (!has_path) return FailRecord(records, i);
        if (g_dict_ops.add_reference_user_dict(r.path, 0, before_system) < 0) {
          return FailRecord(records, i);
        }
        break;
      case kDictKindLearning:
        if (!has_path || g_dict_ops.open_learn_dict(r.path) < 0) {
          return FailRecord(records, i);
        }
        SetLearnDictCode(0);
        break;
      // Records of any other kind are skipped without a status.
      default:
        break;
    }
  }
  return 0;
}

int32_t EngGetDicKind(const char* path) { return GetDictKind(path); }

Status EngChgSysFt(const char* path) { return ChangeSymbolTable(path); }

// Always returns -1, whatever dictionaries are open.
int32_t EngGetUserDicFD() { return -1; }

Status EngClearCache() {
  ClearLookUpCaches();
  return 0;
}
