/*
 * Tests the irregular-form look-up in two setups. The first is the database built from the system
 * dictionary under VELL_DATA_DIR. The second is a two-record database written to scratch files in
 * SetUp and removed in TearDown. LookUpIrregularForms fills the four form slots for a part of
 * speech and returns 1, or returns 0 and leaves them alone. CDicDatabase::LookUp returns the word
 * followed by the stored line's tab-separated pieces.
 */
#include "client/dictionary/entries/irregular_forms.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/dictionary/files/dict_db_writer.h"
#include "platform/file_bytes.h"

namespace {

// Uses TEST_TMPDIR when it is set, else /tmp, and appends the process id so that concurrent runs
// do not share files.
std::string ScratchPath(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/irreg_" + name + "_" +
         std::to_string(getpid());
}

using Forms = std::array<std::string, 4>;

// The database the build makes from the system dictionary's entries.
class BuiltIrregularFormsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, db_.SetFolder(VELL_DATA_DIR "/sys")); }
  Forms Look(int pos, const std::string& word, int expected = 1) {
    // Every slot starts as "-", so a slot the look-up writes, even with an empty string, can be
    // told apart from one it left alone.
    Forms forms = {"-", "-", "-", "-"};
    EXPECT_EQ(expected, LookUpIrregularForms(db_, pos, word, &forms)) << word;
    return forms;
  }
  CDicDatabase db_;
};

TEST_F(BuiltIrregularFormsTest, GivesTheFormsTheSystemDictionaryKnows) {
  EXPECT_EQ((Forms{"went", "gone", "goes", "going"}), Look(1, "go"));
  EXPECT_EQ((Forms{"children", "", "", ""}), Look(0, "child"));
  EXPECT_EQ((Forms{"better", "best", "", ""}), Look(2, "good"));
  // Keys compare without regard to case; a phrasal verb keeps its particle.
  EXPECT_EQ((Forms{"went", "gone", "goes", "going"}), Look(1, "GO"));
  EXPECT_EQ((Forms{"gave up", "given up", "gives up", "giving up"}), Look(1, "give up"));
}

TEST_F(BuiltIrregularFormsTest, LeavesTheFormsAloneForAWordTheRulesServe) {
  EXPECT_EQ((Forms{"-", "-", "-", "-"}), Look(1, "frobnicate", 0));
  EXPECT_EQ((Forms{"-", "-", "-", "-"}), Look(0, "dog", 0));
  // A verb is not found among the nouns.
  EXPECT_EQ((Forms{"-", "-", "-", "-"}), Look(0, "go", 0));
  // A word of 33 letters is never looked up.
  std::vector<std::string> pieces;
  // The call still succeeds with 1, and the word itself is the only piece.
  EXPECT_EQ(1, db_.LookUp(std::string(33, 'g'), 'V', &pieces));
  EXPECT_EQ(std::vector<std::string>{std::string(33, 'g')}, pieces);
}

// A small database written here: the errors of a look-up.
class IrregularFormsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    index_ = ScratchPath("skx");
    data_ = ScratchPath("skd");
    // The first line is 21 bytes and the second 301, matching the offsets and sizes of the two
    // index records below. Each key is a category letter before the word, ending in a NUL.
    const std::string lines = "went\tgone\tgoes\tgoing\n" + std::string(300, 'x') + "\n";
    ASSERT_TRUE(file_bytes::Write(data_, lines));
    std::vector<DictDbWriterRecord> records = {
        {std::string("Vgo") + '\0', 0, 21},
        {std::string("Vgoo") + '\0', 21, 301},
    };
    ASSERT_EQ(0, WriteDictDbFile(index_, records, 16, false));
    ASSERT_EQ(1, db_.SetPaths(index_, data_));
  }
  void TearDown() override {
    std::remove(index_.c_str());
    std::remove(data_.c_str());
  }
  std::string index_;
  std::string data_;
  CDicDatabase db_;
};

TEST_F(IrregularFormsFileTest, SplitsTheLineAtItsTabs) {
  std::vector<std::string> pieces;
  // Case is folded in both the word and the category letter. The result, 5, counts the pieces
  // after the word, and the text after the final line feed adds one empty piece.
  EXPECT_EQ(5, db_.LookUp("Go", 'v', &pieces));
  EXPECT_EQ((std::vector<std::string>{"Go", "went", "gone", "goes", "going", ""}),
            pieces);
  // A key that is absent still gives 1, with the word and one empty piece.
  EXPECT_EQ(1, db_.LookUp("g", 'V', &pieces));
  EXPECT_EQ((std::vector<std::string>{"g", ""}), pieces);
}

TEST_F(IrregularFormsFileTest, ReportsWhatGoesWrong) {
  std::vector<std::string> pieces;
  EXPECT_EQ(-1, db_.LookUp("go", 'X', &pieces));
  EXPECT_EQ(-1002, db_.LookUp("goo", 'V', &pieces));
  // An empty index path, or one of 256 characters, is refused at once. A missing index file is
  // accepted by SetPaths and fails only at the look-up, with -2000.
  EXPECT_EQ(-1, db_.SetPaths("", data_));
  EXPECT_EQ(-1, db_.SetPaths(std::string(256, 'a'), data_));
  ASSERT_EQ(1, db_.SetPaths(index_ + ".missing", data_));
  EXPECT_EQ(-2000, db_.LookUp("go", 'V', &pieces));
  Forms forms = {"a", "b", "c", "d"};
  EXPECT_EQ(0, LookUpIrregularForms(db_, 1, "go", &forms));
  EXPECT_EQ((Forms{"a", "b", "c", "d"}), forms);
}

}  // namespace
