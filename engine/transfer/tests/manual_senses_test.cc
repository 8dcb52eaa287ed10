// The senses of everyday words in manuals and READMEs: a sentence about a
// program's screen, keyboard and mouse takes their senses of software, and
// a sentence of no software keeps the everyday ones.  Each case names the
// word the sense must give and the word of the other sense, which must not
// show, so that a change elsewhere in the sentence leaves the check standing.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

class ManualSenses : public SentenceRowsTest {
 protected:
  struct Case {
    const char* english;
    const char* sense;  // must show in the Korean
    const char* other;  // the other sense, which must not
  };

  static void ExpectCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      std::string korean = Translate(cases[i].english);
      EXPECT_NE(std::string::npos, korean.find(cases[i].sense))
          << cases[i].english << " -> " << korean;
      EXPECT_EQ(std::string::npos, korean.find(cases[i].other))
          << cases[i].english << " -> " << korean;
    }
  }

  // The cases in the mode of software text, which folds every capital in
  // its look-up; the engine starts afresh in its default mode after them.
  static void ExpectSoftwareTextCases(const Case* cases, size_t count) {
    EngSetMode("CDI");
    ExpectCases(cases, count);
    EngEnd();
    EXPECT_EQ(0, EngInit(VELL_DATA_DIR));
  }
};

// A compound of the desk or the screen names the thing of software (콘솔 창,
// 마우스 휠, 키 누르기); the same words alone in a sentence of no software
// keep the window of a house, the animal and the newspapers.
TEST_F(ManualSenses, TheScreenKeyboardAndMouseInTheirCompounds) {
  const Case cases[] = {
      {"Close the console window.", "콘솔 창을", "창문"},
      {"Turn the mouse wheel to change the zoom.", "마우스 휠", "바퀴"},
      {"Key presses change the size of the brush.", "키 누르기", "언론"},
      {"Close the window.", "창문", "콘솔"},
      {"The cat caught a mouse.", "쥐", "마우스"},
      {"The press reported the news.", "언론", "누르기"},
  };
  ExpectCases(cases, std::size(cases));
}

// An adjective with a sense of software before a noun that has one makes
// the sentence technical, as a compound of two such nouns does; elsewhere
// the adjective keeps its everyday sense.
TEST_F(ManualSenses, AnAdjectiveOfSoftwareBeforeItsNoun) {
  const Case cases[] = {
      {"Select the active layer.", "활성 레이어", "활발한"},
      {"The active volcano is dangerous.", "활발한 화산", "활성"},
  };
  ExpectCases(cases, std::size(cases));
}

// Words whose sense in manual prose is chosen by what stands beside them:
// tips are hints unless they are the tip of something; a thing works where a
// person works; a source of errors is their cause, source code stays 소스;
// a path is stroked along and a cat is stroked; the bottom of a list is
// where a button stands and the bottom of the sea stays 바닥.
TEST_F(ManualSenses, SensesChosenByTheirSurroundings) {
  const Case cases[] = {
      {"Read the tips before you start.", "팁", "끝"},
      {"The tip of the pen is broken.", "펜의 끝", "팁"},
      {"The new brush works well.", "작동한다", "일한다"},
      {"The developers work hard.", "일한다", "작동"},
      {"A missing font is a common source of errors.", "원인", "소스"},
      {"The source code is on the web site.", "소스 코드", "원인"},
      {"Export the image as a PNG file.", "내보내", "수출"},
      {"The country exports cars.", "수출한다", "내보내"},
      {"GIMP ships with a new filter.", "함께 제공된다", "보낸다"},
      {"The company ships the goods to Korea.", "보낸다", "제공"},
      {"Set the fill threshold in the dialog.", "채우기 임계값", "문턱"},
      {"Stroke the path with the pencil tool.", "따라 그", "쓰다듬"},
      {"She stroked the cat.", "쓰다듬", "따라 그"},
      {"Click the button at the bottom of the list.", "아래쪽", "바닥"},
      {"The fish live at the bottom of the sea.", "바닥", "아래쪽"},
  };
  ExpectCases(cases, std::size(cases));
}

// Phrases of manual prose said as one unit, never word by word (약간의 점에,
// 많음을, 연속, 놀러 오다, 권리에); the right of a person stays 권리.
TEST_F(ManualSenses, PhrasesSaidAsOneUnit) {
  const Case cases[] = {
      {"At some point you will need a new brush.", "어느 시점에", "약간의"},
      {"I learned a lot.", "많이 배웠다", "많음"},
      {"The tool runs a series of steps.", "일련의 단계", "연속"},
      {"The foreground color does not come into play.", "작용하지 않는다", "놀"},
      {"The preview changes in real time.", "실시간으로", "진짜"},
      {"Move the slider to the right.", "오른쪽으로", "권리"},
      {"The button on the left of the window closes it.", "창의 왼쪽에", "왼쪽에 창"},
      {"You have the right to remain silent.", "권리", "오른쪽"},
  };
  ExpectCases(cases, std::size(cases));
}

// The words of image software and its manual in their senses of software
// where a brush, a channel, a tool or a program is near, and their everyday
// senses in a sentence of no software: a layer, a crop, a section, resources
// and a capability; a user works with a tool (작업하다) where a person works
// with his brother and a plugin works with images.
TEST_F(ManualSenses, WordsOfImageSoftwareAndItsManual) {
  const Case cases[] = {
      {"An alpha channel can make areas of the layer transparent.", "레이어의 영역",
       "층"},
      {"A thin layer of dust covered the shelf.", "층", "레이어"},
      {"Use the crop tool to cut the image.", "자르기 도구", "농작물"},
      {"The farmer lost his crop in the drought.", "농작물", "자르기"},
      {"This section gives an overview of the options.", "이 절은", "부분"},
      {"See the section on brushes.", "절", "부분"},
      {"A section of the road is closed.", "부분", "섹션"},
      {"The program uses few resources.", "리소스", "자원"},
      {"Natural resources are limited.", "천연자원", "리소스"},
      {"You can add a capability to the program.", "기능", "능력"},
      {"Start the program with the --verbose command-line option.", "명령줄 옵션",
       "명령 줄"},
      {"Save your custom shortcuts.", "사용자 정의 단축키", "사용자 정의의"},
      {"When you are working with the text tool, save often.", "작업", "일하"},
      {"I work with my brother at the bank.", "일한다", "작업"},
      {"The plugin works with all images.", "작동한다", "작업"},
      {"The toolbox and dock windows are small.", "도크", "부두"},
      {"The ship is at the dock.", "부두", "도크"},
      {"An oil painter works with a few tubes of paint.", "유화가", "기름"},
  };
  ExpectCases(cases, std::size(cases));
}

// A function or a method of a program's code is 함수 or 메서드 where the
// sentence speaks of code (a token of code, a value returned, arguments);
// the functions of a menu and the methods of a manual stay 기능 and 방법,
// as the function of a heart does.
TEST_F(ManualSenses, FunctionsAndMethodsOfCodeAndOfAProgram) {
  const Case cases[] = {
      {"Many functions are accessible from the image menu.", "기능", "함수"},
      {"The heart has an important function.", "기능", "함수"},
      {"The function takes two arguments and returns a pointer.", "함수", "기능"},
      {"You have several methods to choose from.", "방법", "메서드"},
      {"Optional arguments must use the second method.", "방법", "메서드"},
      {"The method returns a char* pointer.", "메서드", "방법"},
  };
  ExpectCases(cases, std::size(cases));
}

}  // namespace

// The words of image software in their program's senses: a colour model
// named by its letters keeps them, a flip, a drop shadow, a thumbnail, a
// checkbox and a plug-in's procedure are the program's; the same words of
// everyday prose keep their senses.
TEST_F(ManualSenses, WordsOfImageSoftware) {
  const Case cases[] = {
      {"Convert the picture to the LAB model.", "LAB", "실험실"},
      {"She works in a lab.", "실험실", "LAB"},
      {"Convert the picture to another color model.", "색상 모델", "모형"},
      {"He built a model of the ship.", "모형", "모델"},
      {"Use the Flip tool on the layer.", "뒤집기 도구", "뒤집습니다"},
      {"The text casts a drop shadow.", "드롭 섀도", "방울"},
      {"A drop of rain fell on the roof.", "방울", "섀도"},
      {"The procedure of the plug-in returns an image.", "프로시저", "절차"},
      {"The procedure takes an hour.", "절차", "프로시저"},
      {"Select the checkbox.", "확인란", "체크 상자"},
      {"The thumbnail of the layer is small.", "섬네일", "축소판"},
      {"Zoom in on the picture.", "그림을 확대합니다", "그림에"},
      {"Check the checkbox to show the grid.", "확인란을 선택합니다", "확인합니다"},
      {"Check the box for damage.", "확인합니다", "선택합니다"},
      {"Old steps drop out of the undo history.", "이력에서 빠집니다", "떨어집니다"},
      {"Many students drop out of school.", "학교를 중퇴합니다", "떨어집니다"},
  };
  ExpectSoftwareTextCases(cases, std::size(cases));
}

// "visible" conjugates as the verb it is said with: 보이는지, never 보인지.
TEST_F(ManualSenses, VisibleIsSeen) {
  const Case cases[] = {
      {"Check whether the layer is visible.", "보이는지", "보인지"},
      {"The layer is not visible.", "보이지 않", "보인"},
  };
  ExpectSoftwareTextCases(cases, std::size(cases));
}

// A tool, a button or a command named by a verb with a capital inside the
// sentence is the noun its menu says (회전, 편집, 자르기, 저장), where the
// look-up that folds every capital read only the verb (전화하는 도구,
// 회전시키려면); the verb written small stays a verb.
TEST_F(ManualSenses, CommandsNamedByVerbs) {
  const Case cases[] = {
      {"Open the filter called Rotate.", "회전이라는 필터", "전화"},
      {"Click the Edit button.", "편집 버튼을", "편집합니다"},
      {"Choose the Cut command.", "자르기 명령을", "자릅니다"},
      {"Press Save to keep the picture.", "저장을 누릅니다", "저장하려면"},
      {"Rotate the layer.", "회전시킵니다", "회전을"},
      {"Back-references are very slow.", "역참조", "뒷받침"},
  };
  ExpectSoftwareTextCases(cases, std::size(cases));
}
