/*
 * Tests the pane that shows a translation document, driven through a CVellDoc and a CVellView over
 * it. The files covered are plain text, HTML pages, translation documents in the current and older
 * formats, and edit files converted by the server; the tests also cover saving and the refusal of
 * missing, unknown or damaged files. Each test opens a file through the view, then checks the
 * pane's sentences, the document's path and kind, and the message boxes kept by MessageRecorder.
 * The fixture hands a fake translation server to the global settings before each test and takes it
 * back after, so any server call made through theSettings lands on the fake.
 */
#include "client/app/text_pane.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/model/tran_doc_file.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Utf8;

// Flattens the pane's store into one string per sentence, in the form "source|translation"; for
// example "The cat sleeps.|" is a sentence with no translation yet.
std::vector<std::string> Document(CTextPane& pane) {
  return editor_fixtures::DocumentUtf8(pane.store());
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open lets the calling
// test go on to its own checks.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class TextPaneTest : public ::testing::Test {
 protected:
  // Init must return 0 before the server is given to theSettings; the list set here is the user's
  // own list that the dictionary test restores and compares against.
  void SetUp() override {
    ASSERT_EQ(0, transrv.Init("", 30000));
    theSettings.set_server(&transrv);
    theSettings.dict_list = {{QStringLiteral("/dict/mine"), 2}, {QString(), kDictEnd}};
  }
  // Taking the server back out of the global settings keeps a later test from reaching this
  // fixture's transrv after it has been destroyed.
  void TearDown() override { theSettings.set_server(nullptr); }

  MessageRecorder messages;
  FakeTranslationServer server;
  // Declared after server because it is built on it, and members are constructed in declaration
  // order.
  Transrv transrv{server};
  QTemporaryDir dir;
};

// A text file opened by extension takes the ".edp" name beside it, and splits into sentences at
// the sentence ends and at the blank line: two sentences on the first line plus the Korean line
// give three.
TEST_F(TextPaneTest, ATextFileOpensAsADocumentThatSavesAsEdpAndReopensTheSame) {
  const QString text = dir.filePath(QStringLiteral("a.txt"));
  WriteFile(text, "The cat sleeps. The dog barks.\n\n고양이가 잔다.\n");
  CVellDoc doc;
  CVellView view(doc);
  view.resize(600, 300);
  view.show();
  ASSERT_TRUE(view.OpenDocumentFile(text, kFileKindByExtension));
  EXPECT_EQ(doc.path(), dir.filePath(QStringLiteral("a.edp")));
  EXPECT_EQ(doc.current_kind(), kFileKindText);
  CTextPane& pane = *view.text_pane();
  ASSERT_EQ(Document(pane),
            (std::vector<std::string>{"The cat sleeps.|", "The dog barks.|",
                                      "고양이가 잔다.|"}));
  // A translation typed into sentence 1.
  pane.setFocus();
  // Tab moves the caret to the translation side before the input method commit, which is how typed
  // Korean arrives; the save must then clear the modified flag.
  QTest::keyClick(&pane, Qt::Key_Tab);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("고양이가 잔다."));
  QCoreApplication::sendEvent(&pane, &commit);
  EXPECT_TRUE(doc.modified());
  ASSERT_TRUE(view.SaveDocument());
  EXPECT_FALSE(doc.modified());
  ASSERT_TRUE(QFile::exists(doc.path()));

  // A second document and view read the saved file back on their own; their sentences, translation
  // included, must equal the first pane's.
  CVellDoc again;
  CVellView second(again);
  ASSERT_TRUE(second.OpenDocumentFile(doc.path(), kFileKindByExtension));
  EXPECT_EQ(Document(*second.text_pane()), Document(pane));
  EXPECT_EQ(again.path(), doc.path());
  EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

TEST_F(TextPaneTest, AnotherPersonsDictionariesAreTakenOnlyWhenTheUserSaysSo) {
  const QString path = dir.filePath(QStringLiteral("theirs.edp"));
  const QList<CDictEntry> theirs = {{QStringLiteral("/dict/theirs"), 2},
                                    {QString(), kDictEnd}};
  const QList<CDictEntry> mine = theSettings.dict_list;
  {
    // The document is saved while theSettings holds "theirs", so the file carries that list;
    // putting "mine" back afterwards makes each reopen meet a list that differs from the user's.
    CVellDoc doc;
    CVellView view(doc);
    view.text_pane()->LoadBilingual("--\nOne.\n\n", 0, 0);
    theSettings.dict_list = theirs;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    theSettings.dict_list = mine;
  }
  // No is answered first, then Yes. No keeps the user's list, shows only the question and sends
  // nothing; Yes takes the document's list and sends it to the server once, seen as dict_lists
  // growing by one.
  for (MessageAnswer answer : {MessageAnswer::kNo, MessageAnswer::kYes}) {
    theSettings.dict_list = mine;
    messages.boxes.clear();
    messages.answers = {answer};
    // Counted before each open, so each pass compares only its own sends and not those of the
    // earlier pass.
    const qsizetype sent = server.dict_lists.size();
    CVellDoc doc;
    CVellView view(doc);
    ASSERT_TRUE(view.OpenDocumentFile(path, kFileKindByExtension));
    // The question first; taking the list may then ask about its files.
    ASSERT_FALSE(messages.boxes.isEmpty());
    EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("다른 사전 설정")));
    if (answer == MessageAnswer::kNo) {
      EXPECT_EQ(messages.boxes.size(), 1);
      EXPECT_EQ(theSettings.dict_list, mine);
      EXPECT_EQ(server.dict_lists.size(), sent);
    } else {
      EXPECT_EQ(theSettings.dict_list, theirs);
      EXPECT_EQ(server.dict_lists.size(), sent + 1);
    }
  }
  // The user's own list in a document asks nothing.
  theSettings.dict_list = theirs;
  // With the user's list now equal to the list in the file, the open must show no box at all.
  messages.boxes.clear();
  CVellDoc doc;
  CVellView view(doc);
  ASSERT_TRUE(view.OpenDocumentFile(path, kFileKindByExtension));
  EXPECT_TRUE(messages.boxes.isEmpty());
}

// "b.txt" is changed to "b.edp" and the user is told in one box; "c.EDP" keeps its name and adds
// no box, so the extension check ignores case.
TEST_F(TextPaneTest, SaveAsNamesTakeTheEdpExtension) {
  const QString b = dir.filePath(QStringLiteral("b.txt"));
  EXPECT_EQ(CVellDoc::SaveAsName(b), dir.filePath(QStringLiteral("b.edp")));
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_TRUE(messages.boxes[0].contains(QStringLiteral("b.edp")));
  EXPECT_EQ(CVellDoc::SaveAsName(dir.filePath(QStringLiteral("c.EDP"))),
            dir.filePath(QStringLiteral("c.EDP")));
  EXPECT_EQ(messages.boxes.size(), 1);
}

TEST_F(TextPaneTest, MissingFilesAndUnknownKindsAreRefused) {
  CVellDoc doc;
  CVellView view(doc);
  EXPECT_FALSE(view.OpenDocumentFile(dir.filePath(QStringLiteral("none.txt")), 0));
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("찾을 수 없었습니다")));
  EXPECT_TRUE(messages.boxes[0].contains(dir.filePath(QStringLiteral("none.txt"))));
  // A kind the document cannot read.
  const QString other = dir.filePath(QStringLiteral("p.dat"));
  WriteFile(other, "<p>x</p>");
  // 99 is passed as the file kind here; the open fails, adds a second box, and the document path
  // stays empty because nothing was opened.
  EXPECT_FALSE(view.OpenDocumentFile(other, 99));
  EXPECT_EQ(messages.boxes.size(), 2);
  EXPECT_TRUE(doc.path().isEmpty());
}

// A translation document of |records| sentences, each "One." and "하나.",
// written record by record as a document file holds them.
void WriteTranDocRecords(const QString& path, int records) {
  // The empty settings, chunk index and chunk text sections are written before any sentence; the
  // header is set and rewritten only after all the sentences are in.
  TranDocFile* file = NewTranDocFile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(1, TranDocCreate(file, QFile::encodeName(path).constData()));
  ASSERT_TRUE(TranDocWriteTranSettings(file, "", 0) &&
              TranDocWriteDictSettings(file, "", 0) &&
              TranDocWriteChunkIndex(file, "", 0) && TranDocWriteChunkText(file, "", 0));
  // The translation side is written as CP949 bytes, which the reopened document must show again as
  // "하나." in the last check of the damaged-file test.
  const std::string korean = text_encoding::Cp949("하나.");
  for (int i = 0; i < records; ++i) {
    ASSERT_TRUE(TranDocWriteSentence(file, 0, "One.", korean.c_str(), SentenceInfo(),
                                     nullptr, 0, nullptr, 0));
  }
  TranDocSetHeaderInfo(file, 0, kNoChunk, kNoChunk);
  ASSERT_TRUE(TranDocRewriteHeader(file));
  DeleteTranDocFile(file);
}

// |path|'s header made to count |records| sentences, whatever it holds.
void SetTranDocRecordCount(const QString& path, uint16_t records) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Only the first 192 bytes are read, decoded, given the new record count and encoded back in
  // place; the rest of the file is left as it was, so the header can count records the file lacks.
  QByteArray bytes = file.read(192);
  ASSERT_EQ(bytes.size(), 192);
  TranDocHeader header;
  DecodeTranDocHeader(reinterpret_cast<const uint8_t*>(bytes.constData()), &header);
  header.recordCount = records;
  EncodeTranDocHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  // seek(0) is needed because the read left the position at 192; writing without it would put the
  // new header after the old one.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(bytes), 192);
}

// A translation document that cannot be read whole (more sentences than a
// document holds, a header that counts records the file lacks, a file cut
// short) is named as damaged, never as the engine's failure, and the
// document that was open stays, with its name and its changes.
TEST_F(TextPaneTest, ADamagedTranslationDocumentIsNamedAndTheOpenOneStays) {
  const QString sound = dir.filePath(QStringLiteral("sound.edp"));
  WriteTranDocRecords(sound, 3);
  // The last three cases start from a copy of the sound file, so only the header's count or the
  // file's length differs from a file known to open.
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"12000.edp", [](const QString& path) { WriteTranDocRecords(path, 12000); }},
      {"65535.edp", [](const QString& path) { WriteTranDocRecords(path, 65535); }},
      {"counts-65535.edp",
       [&](const QString& path) {
         QFile::copy(sound, path);
         SetTranDocRecordCount(path, 65535);
       }},
      {"counts-12000.edp",
       [&](const QString& path) {
         QFile::copy(sound, path);
         SetTranDocRecordCount(path, 12000);
       }},
      {"cut.edp",
       [&](const QString& path) {
         QFile::copy(sound, path);
         QFile file(path);
         file.resize(file.size() - 5);
       }},
  };
  const QString text = dir.filePath(QStringLiteral("open.txt"));
  WriteFile(text, "The cat sleeps.\n");
  CVellDoc doc;
  CVellView view(doc);
  ASSERT_TRUE(view.OpenDocumentFile(text, kFileKindByExtension));
  // A changed line is loaded and the document marked modified, so each failed open can be seen to
  // keep unsaved changes and not only the file name.
  view.text_pane()->LoadBilingual("--\nA changed line.\n\n", 1, 0);
  doc.SetModified(true);
  const std::vector<std::string> open = Document(*view.text_pane());
  ASSERT_EQ(open.size(), 2u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    c.make(path);
    messages.boxes.clear();
    EXPECT_FALSE(view.OpenDocumentFile(path, kFileKindByExtension));
    ASSERT_EQ(messages.boxes.size(), 1);
    // The box must give the path with native separators, as the user sees it, and must name damage
    // rather than the engine.
    EXPECT_TRUE(messages.boxes[0].contains(QDir::toNativeSeparators(path)))
        << messages.boxes[0].toStdString();
    EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("손상")))
        << messages.boxes[0].toStdString();
    EXPECT_FALSE(messages.boxes[0].contains(QString::fromUtf8("번역 엔진")));
    EXPECT_EQ(Document(*view.text_pane()), open);
    // The path stays "open.edp", the name the text file took when it was opened.
    EXPECT_EQ(doc.path(), dir.filePath(QStringLiteral("open.edp")));
    EXPECT_TRUE(doc.modified());
  }
  // The sound file opens.
  messages.boxes.clear();
  // Opened after every damaged case, so this also shows that a failed open leaves the view able to
  // open again.
  ASSERT_TRUE(view.OpenDocumentFile(sound, kFileKindByExtension));
  EXPECT_EQ(Document(*view.text_pane()),
            (std::vector<std::string>{"One.|하나.", "One.|하나.", "One.|하나."}));
  EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

// Counts stop requests instead of stopping anything, so the test can see that Escape reaches
// OnStopTranslation.
class RunningView : public CVellView {
 public:
  using CVellView::CVellView;
  void OnStopTranslation() override { ++stops; }
  int stops = 0;
};

TEST_F(TextPaneTest, InputIsRefusedWhileATranslationRuns) {
  CVellDoc doc;
  RunningView view(doc);
  CTextPane& pane = *view.text_pane();
  // While translating, each typed key is refused with one beeped signal and the document stays a
  // single empty sentence "|"; after SetTranslating(false) the same keys go in.
  view.SetTranslating(true);
  QSignalSpy beeps(&pane, &NEdit::beeped);
  QTest::keyClicks(&pane, "ab");
  EXPECT_EQ(beeps.count(), 2);
  EXPECT_EQ(Document(pane), (std::vector<std::string>{"|"}));
  QTest::keyClick(&pane, Qt::Key_Escape);
  EXPECT_EQ(view.stops, 1);
  view.SetTranslating(false);
  QTest::keyClicks(&pane, "ab");
  EXPECT_EQ(Document(pane), (std::vector<std::string>{"ab|"}));
}

// An edit file is written out as a bilingual text by the server and read in
// its ".out" form; the scratch file goes away and the opened file joins the
// recent-file list.  A refusal of the server loses nothing of the document.
TEST_F(TextPaneTest, AnEdtFileOpensThroughTheServer) {
  const QString edt = dir.filePath(QStringLiteral("old.edt"));
  WriteFile(edt, "binary edit file");
  // The bilingual text the fake server returns: two blocks, each starting with "--", the first
  // holding a source line and a translation line, the second an empty translation.
  server.edt_text = "--\nThe cat sleeps.\n고양이가 잔다.\n--\nIt rains.\n\n";
  CVellDoc doc;
  CVellView view(doc);
  // fileOpened must carry the path of the opened ".edt" itself, not the ".edp" name the document
  // takes.
  QSignalSpy opened(&doc, &CVellDoc::fileOpened);
  ASSERT_TRUE(view.OpenDocumentFile(edt, kFileKindByExtension));
  EXPECT_EQ(Document(*view.text_pane()),
            (std::vector<std::string>{"The cat sleeps.|고양이가 잔다.", "It rains.|"}));
  EXPECT_EQ(doc.current_kind(), kFileKindEdt);
  EXPECT_EQ(doc.path(), dir.filePath(QStringLiteral("old.edp")));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].toString(), edt);
  EXPECT_TRUE(server.calls.contains(QStringLiteral("EdtToText")));
  // No "$ej*" scratch file, hidden ones included, may be left in the work folder after the
  // conversion.
  EXPECT_TRUE(QDir(theSettings.work_folder())
                  .entryList({QStringLiteral("$ej*")}, QDir::Files | QDir::Hidden)
                  .isEmpty());

  // A negative status from the conversion fails the open with one box, and fileOpened is not
  // emitted again, so its count stays at 1.
  server.edt_status = -5;
  EXPECT_FALSE(view.OpenDocumentFile(edt, kFileKindEdt));
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("구 번역 파일")));
  EXPECT_EQ(opened.size(), 1);
}

// An older translation document (".edk") opens like an ".edp" and is saved
// as one beside it.
TEST_F(TextPaneTest, AnEdkFileOpensAsATranslationDocument) {
  const QString text = dir.filePath(QStringLiteral("a.txt"));
  WriteFile(text, "One sentence. Another one.\n");
  CVellDoc doc;
  CVellView view(doc);
  ASSERT_TRUE(view.OpenDocumentFile(text, kFileKindByExtension));
  ASSERT_TRUE(view.SaveDocument());
  const QString edk = dir.filePath(QStringLiteral("b.edk"));
  // The saved ".edp" is copied under an ".edk" name; the same bytes must open, report kFileKindEdk
  // and switch the path to "b.edp".
  ASSERT_TRUE(QFile::copy(doc.path(), edk));
  CVellDoc again;
  CVellView second(again);
  ASSERT_TRUE(second.OpenDocumentFile(edk, kFileKindByExtension));
  EXPECT_EQ(Document(*second.text_pane()), Document(*view.text_pane()));
  EXPECT_EQ(again.current_kind(), kFileKindEdk);
  EXPECT_EQ(again.path(), dir.filePath(QStringLiteral("b.edp")));
}

// The open dialog's folder and filter are kept under "FILEOPEN" in "DIR".
TEST_F(TextPaneTest, FileDialogsRememberTheirFolderAndFilter) {
  // Registering this store is what the Remember functions read and write; it is unregistered at
  // the end because the store goes away with the test.
  SettingsStore store(dir.filePath(QStringLiteral("user.ini")),
                      dir.filePath(QStringLiteral("system.ini")));
  SetAppSettingsStore(&store);
  const QString prefix = QStringLiteral("FILEOPEN");
  EXPECT_EQ(RememberedDialogFolder(prefix, QStringLiteral("/fallback")),
            QStringLiteral("/fallback"));
  EXPECT_EQ(RememberedDialogFilter(prefix), 0);
  // Only the folder of the chosen file is kept, under the prefix followed by "DIR", and the filter
  // under the prefix followed by "FILTER"; once kept, the folder wins over the fallback passed in.
  RememberDialogChoice(prefix, dir.filePath(QStringLiteral("docs/a.txt")), 3);
  EXPECT_EQ(store.ReadString(QStringLiteral("DIR"), QStringLiteral("FILEOPENDIR"), {}),
            dir.filePath(QStringLiteral("docs")));
  EXPECT_EQ(store.ReadInt(QStringLiteral("DIR"), QStringLiteral("FILEOPENFILTER"), 0), 3);
  EXPECT_EQ(RememberedDialogFolder(prefix, QString()),
            dir.filePath(QStringLiteral("docs")));
  EXPECT_EQ(RememberedDialogFilter(prefix), 3);
  SetAppSettingsStore(nullptr);
}

// The pane's text output puts each paragraph on one line.
TEST_F(TextPaneTest, TheTextOutputWritesAParagraphALine) {
  const QString text = dir.filePath(QStringLiteral("a.txt"));
  WriteFile(text, "The cat sleeps. The dog barks.\n\nA bird sings.\n");
  CVellDoc doc;
  CVellView view(doc);
  ASSERT_TRUE(view.OpenDocumentFile(text, kFileKindByExtension));
  ASSERT_EQ(view.text_pane()->store().GetSentenceCount(), 3u);
  const QString out = dir.filePath(QStringLiteral("out.txt"));
  // The first paragraph's two sentences come out joined on one line; the last paragraph ends with
  // a space and a blank line, exactly as the expected bytes show.
  ASSERT_TRUE(view.text_pane()->SaveText(out, 0, 0, 9999));
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(),
            "The cat sleeps. The dog barks.\nA bird sings. \n\n");
  // A folder that does not exist makes SaveText fail and show one box.
  EXPECT_FALSE(view.text_pane()->SaveText(dir.filePath(QStringLiteral("none/out.txt")), 0,
                                          0, 9999));
  ASSERT_EQ(messages.boxes.size(), 1);
  EXPECT_TRUE(messages.boxes[0].contains(QString::fromUtf8("텍스트의 저장에 실패")));
}

TEST_F(TextPaneTest, AnHtmlPageOpensInPageModeAndIsWrittenBackAsThePage) {
  const QString page = dir.filePath(QStringLiteral("page.html"));
  WriteFile(
      page,
      "<html><body><h2>Pets</h2>\n<p>The dog <i>barks</i>. 고양이.</p></body></html>\n");
  CVellDoc doc;
  CVellView view(doc);
  ASSERT_TRUE(view.OpenDocumentFile(page, kFileKindByExtension));
  EXPECT_EQ(doc.current_kind(), kFileKindHtml);
  EXPECT_EQ(doc.path(), dir.filePath(QStringLiteral("page.edp")));
  CTextPane& pane = *view.text_pane();
  // In page mode the markup is not part of the sentence text: "<i>barks</i>" appears in the
  // sentence as plain "barks".
  EXPECT_TRUE(pane.pageMode());
  EXPECT_EQ(Document(pane),
            (std::vector<std::string>{"Pets|", "The dog barks.|", "고양이.|"}));
  // The text output of a page is the page, with the translation where there
  // is one.
  pane.MoveCaretTo(1, 0, 1);
  pane.InsertTypedText(QString::fromUtf8("애완동물"));
  const QString out = dir.filePath(QStringLiteral("out.html"));
  // The heading gets its translation between its tags, while the untranslated sentence is written
  // back as source with its inline "<i>" markup.
  ASSERT_TRUE(pane.SaveText(out, 1, 0, 9999));
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(written.readAll());
  EXPECT_TRUE(html.contains(QString::fromUtf8("<h2>\n애완동물\n</h2>")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("The dog <i>barks</i>.")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("</html>")));
  // Saved as a document and opened again, it is still a page.
  ASSERT_TRUE(view.SaveDocument());
  CVellDoc again;
  CVellView second(again);
  ASSERT_TRUE(second.OpenDocumentFile(doc.path(), kFileKindByExtension));
  EXPECT_TRUE(second.text_pane()->pageMode());
  EXPECT_EQ(Document(*second.text_pane()), Document(pane));
}

}  // namespace
