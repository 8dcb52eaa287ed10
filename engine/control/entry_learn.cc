// Entries that run the alignment with a corrected translation step by step.

#include "engine/control/engine_entry.h"
#include "engine/learning/correction.h"

// A null pointer in any of the four arguments is refused here, so BuildSpanLists only runs with
// all of them present.
Status EngGetLearnLists(const char** source, const char** output,
                        LearnSpanList* source_spans, LearnSpanList* output_spans) {
  if (source == nullptr || output == nullptr || source_spans == nullptr ||
      output_spans == nullptr)
    return status::kBadArgument;
  return BuildSpanLists(source, output, source_spans, output_spans);
}

Status EngReplayEdits(int32_t sum, const char* source, const char* translation,
                      const uint8_t* segments, const LearnEditScript* source_script,
                      const LearnEditScript* output_script, void* reserved) {
  if (source == nullptr || translation == nullptr) return status::kBadArgument;
  // The caller's segment block becomes a local table that ReplayLearnEdits gets by address; only
  // the two texts are checked, and the scripts and reserved pass on as given.
  SegmentTable table = ReadSegmentTable(segments);
  return ReplayLearnEdits(sum, source, translation, &table, source_script, output_script,
                          reserved);
}
