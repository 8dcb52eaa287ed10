// Classes of real prose through the whole engine: the sentences of licences,
// manuals and READMEs that outside translators read, each class shown by a
// few sentences of its own (none of them in a test set).

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class RealProse : public SentenceRowsTest {};

// A copyright notice is a record, not prose: its years and its holders'
// names pass through as written, never taken apart or translated word by
// word (Green: 초록색의), and a sentence around it is translated.  "Copyright"
// alone, as a word of prose, is translated.
TEST_F(RealProse, CopyrightNoticesPassThroughAsWritten) {
  const Row rows[] = {
      {"Copyright (C) 1999-2003, 2010 Jane Roe and Acme Widgets, Ltd.",
       "Copyright (C) 1999-2003, 2010 Jane Roe and Acme Widgets, Ltd."},
      {"Copyright (c) 2015 Kim Min-jun <minjun@example.kr>",
       "Copyright (c) 2015 Kim Min-jun <minjun@example.kr>"},
      {"This manual is Copyright 2011 The Example Project and its contributors.",
       "이 설명서는 Copyright 2011 The Example Project and its contributors이다."},
      {"Copyright law protects the authors of books.",
       "저작권 법은 책의 저작자들을 보호한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The copyright sign, which CP949 lacks, reaches the engine as the mark of a
// lost character; the notice keeps it where it stood.
TEST_F(RealProse, ANoticeKeepsTheMarkOfItsSign) {
  const std::string notice = text_encoding::Cp949(
      "Copyright □ 2008-2019, 2021, 2022 Anthony Green and Red Hat, Inc.");
  EXPECT_EQ("Copyright □ 2008-2019, 2021, 2022 Anthony Green and Red Hat, Inc.",
            Translate(notice.c_str()));
}

// "too", "as well" and "either" after the clause add it to what was said
// (또한); before an adjective or an adverb "too" is the degree (너무).
TEST_F(RealProse, AdditiveAdverbsAtTheClausesEnd) {
  const Row rows[] = {
      {"We like it, too.", "우리는 또한 그것을 좋아한다."},
      {"The box is too small.", "상자는 너무 작다."},
      {"This tool runs on Windows as well.", "이 도구는 또한 윈도에 실행된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The manner said by a demonstrative and "way": 이렇게, 이런 방식으로, 같은
// 방식으로, not a road (이 길을).
TEST_F(RealProse, TheMannerOfThisWay) {
  const Row rows[] = {
      {"Move the layer this way.", "이렇게 층을 옮겨라."},
      {"The two commands work the same way.", "두 명령이 같은 방식으로 작동한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "can" before a verb is the modal; the tin is a noun with a determiner or
// in the plural.
TEST_F(RealProse, CanBeforeAVerbIsTheModal) {
  const Row rows[] = {
      {"The children can read the letters.", "아이들은 편지를 읽을 수 있다."},
      {"A can of paint stood on the table.", "페인트의 깡통이 탁자 위에 섰다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Verbs whose object does or does not get to do what follows: kept from
// doing it (X가 V하지 못하게 막다, joined gerunds each through their
// coordinator), made able to by a thing (V할 수 있게 하다, "you" unsaid;
// a person gives leave: 가도록 허락했다), asked to (V하라고 요청하다);
// denying someone a thing (X에게 Y를 거부하다), giving up rights (포기하다).
TEST_F(RealProse, VerbsWithAGerundOrAnInfinitiveObject) {
  const Row rows[] = {
      {"The settings prevent other users from reading or changing the notes.",
       "설정은 다른 사용자들이 메모를 읽거나 바꾸지 못하게 막는다."},
      {"This option stops the editor from loading the fonts.",
       "이 옵션은 편집기가 글꼴을 불러오지 못하게 막는다."},
      {"This tool allows you to select a region.",
       "이 도구는 지역을 선택할 수 있게 한다."},
      {"The menu lets you change the colors.", "메뉴는 색상을 바꿀 수 있게 한다."},
      {"The option allows the user to save the file.",
       "옵션은 사용자가 파일을 저장할 수 있게 한다."},
      {"The teacher allowed him to go.", "선생님은 그를 가도록 허락했다."},
      {"The program asks you to enter a password.",
       "프로그램은 너에게 비밀번호를 입력하라고 요청한다."},
      {"The new rules deny workers their pay.",
       "새 규칙은 노동자들에게 급여를 거부한다."},
      {"He denied the claim.", "그는 주장을 부인했다."},
      {"You may surrender the rights.", "너는 권리를 포기할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "that" after "make sure" and "check" opens what is checked (-는지), after
// "ensure" and "see to it" what is brought about (-도록), after "know" the
// fact known (-다는 것을).
TEST_F(RealProse, ThatAfterMakeSureKnowAndEnsure) {
  const Row rows[] = {
      {"Make sure that the cable is connected.", "케이블이 연결되는지 확인하라."},
      {"See to it that the door is locked.", "문이 잠기도록 반드시 하라."},
      {"This ensures that the data are safe.", "이것은 데이터가 안전하도록 보장한다."},
      {"We know that the box is heavy.", "우리는 상자가 무겁다는 것을 안다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A name translated in the singular is read in the plural too, never left
// in English beside it or taken word by word (장군 대중 라이선스).
TEST_F(RealProse, PluralsOfTranslatedNames) {
  const Row rows[] = {
      {"The Lesser General Public Licenses protect users.",
       "약소 일반 공중 사용 허가서는 사용자들을 보호한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Adjectives joined under one noun stay together before it, the predicate's
// adverbials before them (초보자들을 위해 작으면서 빠른 프로그램이다);
// "copyleft" is one of them.  Nouns joined under "for" share it, and "kinds
// of" says the kinds the noun comes in (다른 종류의 독자들), counted with
// 가지.
TEST_F(RealProse, JoinedAdjectivesAndNounsUnderOneHead) {
  const Row rows[] = {
      {"It is a small, fast program for beginners.",
       "그것은 초보자들을 위해 작으면서 빠른 프로그램이다."},
      {"This is a free, copyleft manual for students and other kinds of readers.",
       "이것은 학생들과 다른 종류의 독자들을 위해 자유로우면서 카피레프트인 "
       "설명서이다."},
      {"There are two kinds of brushes.", "두 가지 종류의 붓이 있다."},
      {"By contrast, the new version is slow.", "반면에, 새 버전은 느리다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A sentence about an image takes the senses of software (레이어, 단축키,
// 실행 취소 이력); a sentence about roads and rocks keeps the everyday
// ones (기울기, 층).
TEST_F(RealProse, ImagesTakeTheSensesOfSoftware) {
  const Row rows[] = {
      {"Drag the layer to the top of the image.", "이미지의 위쪽에 레이어를 끌어라."},
      {"The undo history shows every step.", "실행 취소 이력은 모든 단계를 보여 준다."},
      {"This dialog has a keyboard shortcut.", "이 대화 상자는 단축키가 있다."},
      {"The gradient of the road is steep.", "길의 기울기는 가파르다."},
      {"The rock has a layer of sand.", "바위는 모래의 층이 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What one does a thing with is the means (으로): a brush, the settings; a
// companion is gone with (개와 함께).
TEST_F(RealProse, WithNamesTheMeans) {
  const Row rows[] = {
      {"Run the program with the default settings.",
       "기본 설정으로 프로그램을 실행하라."},
      {"Paint the wall with a wide brush.", "넓은 붓으로 벽을 칠하라."},
      {"She went to the park with her dog.", "그녀는 개와 함께 공원에 갔다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A menu path is the name of a command as the program shows it: kept whole,
// in its order, as a noun (Edit → Undo를), never taken apart into verbs
// (되돌린다 → 편집할).
TEST_F(RealProse, MenuPathsKeepTheirOrder) {
  const Row rows[] = {
      {"Choose Edit → Undo from the image menu.",
       "이미지 메뉴에서 Edit → Undo를 고르라."},
      {"Open Filters → Blur → Gaussian Blur.",
       "Filters → Blur → Gaussian Blur를 열어라."},
  };
  for (const Row& row : rows) {
    const std::string english = text_encoding::Cp949(row.english);
    EXPECT_EQ(row.korean, Translate(english.c_str())) << row.english;
  }
}

// What "there is" names is news, whatever its determiner (많은 도구가,
// 버그를 감지하는 도구가 있다), not the topic.
TEST_F(RealProse, WhatThereIsIsNews) {
  const Row rows[] = {
      {"There are many boxes.", "많은 상자가 있다."},
      {"There are tools that detect bugs.", "버그를 감지하는 도구가 있다."},
      {"There will not be many files.", "많은 파일이 없을 것이다."},
      // An adverb before what exists; a colon that introduces a list.
      {"There is now a check box under the option.", "옵션에 따라 이제 확인란이 있다."},
      {"There are three options:", "옵션 세 개가 있다:"},
  };
  ExpectRows(rows, std::size(rows));
}

// "for" + gerund: what a thing is for (선택하기 위한 도구), what it is used
// for (그리는 데 사용된다).
TEST_F(RealProse, ForAndAGerundSaysWhatItIsFor) {
  const Row rows[] = {
      {"This is a tool for selecting regions.", "이것은 지역을 선택하기 위한 도구이다."},
      {"The pencil is used for drawing lines.", "연필은 줄을 그리는 데 사용된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "way" with what it is a way of doing, or which way it is, is a method;
// alone or with the place it leads to it is a road.
TEST_F(RealProse, AWayOfDoingIsAMethod) {
  const Row rows[] = {
      {"This is a better way.", "이것은 더 좋은 방법이다."},
      {"The kernel gives no easy way to get the list.",
       "커널은 목록을 얻을 어떤 쉬운 방법도 주지 않는다."},
      {"He lost his way in the forest.", "그는 숲에 길을 잃었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "if" after a verb of asking is whether (-는지); "let us know" asks to be
// told; "runs fine" runs well.
TEST_F(RealProse, IfAfterAVerbOfAskingAndFixedPhrasesOfReadmes) {
  const Row rows[] = {
      {"Check if the cable is loose.", "케이블이 느슨한지 확인하라."},
      {"If the cable is loose, check it.", "케이블이 느슨하면 그것을 확인하라."},
      {"Please let us know if you find a bug.", "버그를 찾으면 알려 줘라."},
      {"The engine works fine.", "엔진은 잘 작동한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "now" before its verb or at the head of the sentence says how things stand
// from here on (이제); at the sentence's end it is the moment (지금).
TEST_F(RealProse, NowBeforeItsVerbIsFromHereOn) {
  const Row rows[] = {
      {"The editor now saves backups.", "편집기는 이제 백업을 저장한다."},
      {"Now open the file.", "이제 파일을 열어라."},
      {"She is busy now.", "그녀는 지금 바쁘다."},
      {"Close the window now.", "지금 창문을 닫아라."},
  };
  ExpectRows(rows, std::size(rows));
}

// The colours of a picture or a program are 색상, a colour in general 색;
// the foreground and background colours are one word each (전경색, 배경색);
// a fill is 채우기.
TEST_F(RealProse, ColoursOfPicturesAndOfTheWorld) {
  const Row rows[] = {
      {"GIMP can change the colors of the image.",
       "GIMP는 이미지의 색상을 바꿀 수 있다."},
      {"He likes the color of the sea.", "그는 바다의 색을 좋아한다."},
      {"The background color is white.", "배경색은 하얗다."},
      // A fill is a noun of image software (채우기), beside the verb.
      {"Choose a fill type.", "채우기 유형을 고르라."},
      {"Fill the selection with a color.", "선택을 색상으로 채워라."},
  };
  ExpectRows(rows, std::size(rows));
}

// "a bit" and "a little bit" measure the verb (조금), unless the sentence
// needs the noun (비트).
TEST_F(RealProse, ABitIsADegreeWhereNoNounIsNeeded) {
  const Row rows[] = {
      {"The image gets blurred a little bit.", "이미지는 조금 흐릿해진다."},
      {"Rotate the layer a little bit more.", "조금 더 층을 회전시켜라."},
      {"A bit is the smallest unit of data.", "비트는 데이터의 가장 작은 단위이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "then" inside its sentence is the next step (그런 다음), opening its
// clause; after a clause of condition it is unsaid; at the end it is the
// time then (그때).
TEST_F(RealProse, ThenInsideItsSentenceIsTheNextStep) {
  const Row rows[] = {
      {"The layer is then moved to the top.", "그런 다음 층은 꼭대기에 옮겨진다."},
      {"If the file is large, then the program is slow.",
       "파일이 크면 프로그램이 느리다."},
      {"He was young then.", "그는 그때 젊었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "some" before things in the plural is a part of them (일부), before a mass
// a little of it (약간의); a quantifier alone is the part itself.
TEST_F(RealProse, SomeOfANumberIsAPart) {
  const Row rows[] = {
      {"Some tools are slow.", "일부 도구는 느리다."},
      {"Add some water.", "약간의 물을 추가하라."},
      {"Some of the filters are new.", "필터 중 일부는 새롭다."},
      {"Most of the filters are new.", "필터 중 대부분은 새롭다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace

// "whether" before two alternatives that have no clause of their own is an
// adverbial of the sentence: the joined phrases and their coordinator say
// the choice, before the verb, and "whether" leaves no 인지 behind.  The
// sentence is one analysis where it fell apart into pieces.
TEST_F(RealProse, WhetherBeforeTwoReducedAlternatives) {
  const Row rows[] = {
      {"You are liable, whether by contract or otherwise.",
       "너는 계약에 의해 또는 그렇지 않으면, 책임이 있다."},
      {"Whether by mail or by hand, you can send the form.",
       "우편에 의해 또는 손으로, 너는 형태를 보낼 수 있다."},
      {"We answer every letter, whether quickly or slowly.",
       "우리는 빨리 또는 천천히, 모든 편지에 대답한다."},
  };
  ExpectRows(rows, std::size(rows));
}
