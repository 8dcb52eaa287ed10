#include "client/app/vorn_texts.h"

#include "client/core/message_texts.h"

namespace {

constexpr MessageText kTexts[] = {
    // In place of the start of the automation library, the session bus.
    {101,
     "세션 버스에 연결할 수 없습니다. D-Bus 세션 버스가 실행 중인지 확인해 주십시오"},
    {102, "Windows 소켓의 초기화에 실패했습니다"},
    {111, "Orvane EK Ver1.00"},
    {40421, "번역 엔진을 기동할 수 없습니다."},
    {40480, " (특허용)"},
    {40302, "번역 중입니다.\n번역을 중지하고 끝내겠습니까?"},
    {57344, "Orvane EK"},
};

}  // namespace

void AddVornTexts() { AddMessageTexts(kTexts); }

QString VornText(int32_t id) {
  const char* text = FindMessageText(id);
  return text == nullptr ? QString() : QString::fromUtf8(text);
}
