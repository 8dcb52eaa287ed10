// Entries that translate a text and carry its state to and from the client.

#include <cstring>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/learning/correction.h"
#include "engine/text/input_segmentation.h"
#include "engine/text/template_translation.h"
#include "engine/units/candidate_store.h"
#include "engine/units/translation_unit.h"

namespace {

// The given source text, segmented as the input of a translation, differs from
// the stored one, or the given translation from the current unit's text.  The
// text is segmented with the unit type it was translated with: a labelled
// (clause-by-clause) text keeps its label's escape marks, which the plain
// segmentation would blank, so the state's own texts would seem corrected.
bool TextsDifferFromState(const char* source, const char* translation) {
  // These buffers are static, so each call overwrites what the previous one left and the function
  // is not reentrant.
  static char work[kTextBufferSize];
  static UnitRange ranges[kMaxRanges];
  const UnitTable& t = Units();
  const int32_t unit_type = t.header.unit_count > 0 ? t.units[0].result.unit_type : 0;
  // A text that fails to segment counts as differing, so EngSetInfo goes on to LearnFromCorrection
  // with it.
  if (SegmentInput(source, work, unit_type, nullptr, ranges) < 0) return true;
  const char* stored_source = nullptr;
  const char* stored_output = nullptr;
  GetSourceAndOutput(&stored_source, &stored_output);
  // The segmented source is compared with the stored source, while the translation is compared
  // verbatim with the stored output.
  return std::strcmp(work, stored_source) != 0 ||
         std::strcmp(stored_output, translation) != 0;
}

}  // namespace

Status EngTranslateSimple(int32_t unit_type, const char* text, const char* template_text,
                          int32_t output_size, char* output, uint8_t* source_segments,
                          uint8_t* target_segments) {
  if (output == nullptr) return status::kBadArgument;
  SegmentTable source = ReadSegmentTable(source_segments);
  SegmentTable target = ReadSegmentTable(target_segments);
  Status s = 0;
  // A non-empty template takes the template path, which fills both tables itself; otherwise one
  // candidate is translated and the tables come from the ranges its segmentation left.
  if (template_text != nullptr && template_text[0] != '\0') {
    s = TranslateWithTemplate(text, template_text, &source, &target);
  } else {
    s = TranslateText(text, unit_type, 1, &source);
    if (s < 0) return s;
    int32_t range_count = 0;
    UnitRange* ranges = CurrentRanges(&range_count);
    s = FillSegmentTables(ranges, range_count, &source, &target);
  }
  if (s < 0) return s;
  // Tables are written back only where the caller gave a block; the result is the current unit's
  // text, limited to output_size.
  if (source_segments != nullptr) WriteSegmentTable(source, source_segments);
  if (target_segments != nullptr) WriteSegmentTable(target, target_segments);
  return GetUnitText(CurrentUnit(), output, output_size);
}

Status EngTranslate(int32_t count, int32_t unit_type, const char* text, int32_t* size,
                    char* output, const uint8_t* segments) {
  if (size == nullptr || output == nullptr) return status::kBadArgument;
  SegmentTable table = ReadSegmentTable(segments);
  // A non-negative status is the number of candidates made, which CopyCandidates copies into
  // output.
  Status n = TranslateText(text, unit_type, count, &table);
  if (n < 0) return n;
  return CopyCandidates(n, output, size);
}

Status EngSetTran(int32_t candidate) {
  // A negative current unit means no text has been translated yet, so there is no unit to
  // retranslate.
  if (CurrentUnit() < 0) return status::kNotTranslated;
  return RetranslateUnit(CurrentUnit(), candidate);
}

Status EngSetInfo(const char* source, const char* translation, const uint8_t* record,
                  int32_t length, const uint8_t* segments, uint8_t* learn_output) {
  if (source == nullptr || translation == nullptr) return status::kBadArgument;
  // The length is measured at most up to the buffer size, so an unterminated source is not read
  // past it; anything above kMaxTextLength is refused.
  if (strnlen(source, kTextBufferSize) > static_cast<size_t>(kMaxTextLength)) {
    return status::kTextTooLong;
  }
  SegmentTable table = ReadSegmentTable(segments);
  Status s = RestoreTranslationState(record, length, &table);
  if (s < 0) return s;
  // The state is restored first; when both texts match it, nothing is learned and the call returns
  // 0.
  if (!TextsDifferFromState(source, translation)) return 0;
  s = LearnFromCorrection(source, translation, &table, learn_output);
  if (s < 0) return s;
  // Word learning runs only after the correction step succeeded; any non-negative status is
  // reported as 0.
  s = LearnCorrectedWords();
  return s < 0 ? s : 0;
}

Status EngGetInfo(uint8_t* record, int32_t size, uint8_t* source_segments,
                  uint8_t* target_segments) {
  if (source_segments == nullptr || target_segments == nullptr)
    return status::kBadArgument;
  // Both tables start empty and SaveTranslationState fills them; the record's length is the
  // result.
  SegmentTable source = {};
  SegmentTable target = {};
  Status length = SaveTranslationState(record, size, &source, &target);
  if (length < 0) return length;
  WriteSegmentTable(source, source_segments);
  WriteSegmentTable(target, target_segments);
  return length;
}

Status EngGetTrnTxt(int32_t size, char* output) {
  if (CurrentUnit() < 0) return status::kNotTranslated;
  return GetUnitText(CurrentUnit(), output, size);
}
