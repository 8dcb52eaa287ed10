/*
 * Holds the setup sheet's texts by id and adds them to the program's string table.
 */
#include "client/core/setup/setup_texts.h"

#include "client/core/message_texts.h"

namespace {

constexpr MessageText kSetupTexts[] = {
    {setup_text::kRefStrWide,
     "삭제하는 인용문자에 전각문자는 설정할 수 없습니다.\n설정을 원 상태로 합니다."},
    {setup_text::kRefStrEmpty,
     "삭제하는 인용문자가 비었습니다.\n설정을 원 상태로 합니다."},
    {setup_text::kChooseChromium, "크로미움을 선택해 주십시오."},
    {setup_text::kSheetCaption, "설정"},
};

}  // namespace

void AddSetupTexts() {
  // A function-local static is initialised once, so repeated calls add the table only the first
  // time.
  static const bool added = (AddMessageTexts(kSetupTexts), true);
  (void)added;
}
