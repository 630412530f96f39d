// The history and information databases: the tokenizer on byte strings, the
// index and the entry reader on small database files written here, the game
// text of both files, and the "history" line of -listinfo.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "osdepend.h"
#include "support/frontend_process.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "ui/datafile.h"

using namespace vorn_test;

namespace {

// The tests go up through the layers of the database reader: tokens from an attached file, the
// index built from those tokens, the text of a game found through the index, and finally the whole
// program. An index is kept from one call to the next, so a test that changes a file and wants new
// entries seen has to call datafile_forget_indexes. The fixture does so around each test and
// supplies a temporary directory and a list of three games, one the clone of another, against
// which the names in the files are matched.
class DatafileTest : public testing::Test {
 protected:
  // The options are global to the process, so they are saved here and put back in TearDown for the
  // tests that follow.
  void SetUp() override {
    saved_history_ = host_settings.historyfile_option;
    saved_info_ = host_settings.vorninfofile_option;
    host_settings.historyfile_option = "HISTORY.DAT";
    host_settings.vorninfofile_option = "VORNINFO.DAT";
    datafile_forget_indexes();
  }
  void TearDown() override {
    // Index entries point at game records, and the fixture's games die with it, so no index may
    // outlive the test.
    datafile_forget_indexes();
    host_settings.historyfile_option = saved_history_;
    host_settings.vorninfofile_option = saved_info_;
  }

  // The game text of a game, with a buffer of exactly size bytes on the heap.
  int text(const GameRecord* game, std::string* out, int size = 4096) {
    // The buffer is exactly as large as the size passed on, so a memory checker can see a write
    // past it. The fill with 'x' makes a missing terminator show: strnlen then returns the full
    // size and the check below fails.
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memset(buffer.get(), 'x', static_cast<size_t>(size));
    const int result = datafile_load_game_text(game, buffer.get(), size);
    *out = std::string(buffer.get(), strnlen(buffer.get(), static_cast<size_t>(size)));
    EXPECT_LT(out->size(), static_cast<size_t>(size)) << "terminated inside the buffer";
    return result;
  }

  TempDir dir;
  // The order of these members matters: the clone takes a pointer to the parent's record and the
  // list takes pointers to all three, so each comes after what it points to and is destroyed
  // before it.
  SyntheticGame parent{"synth", "Synthetic Fighter"};
  SyntheticGame clone{"synthj", "Synthetic Fighter (Japan)", &parent.game};
  SyntheticGame other{"zeta", "Zeta Squadron"};
  GameListScope list{&parent.game, &clone.game, &other.game};

 private:
  std::string saved_history_, saved_info_;
};

struct Token {
  int kind;
  std::string text;
  // Where the token starts in the file, counted in bytes from 0.
  int64_t offset;
  bool operator==(const Token& o) const { return kind == o.kind && text == o.text && offset == o.offset; }
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
  // PrintToString puts quotes round the text and escapes line ends, so an empty-line token stays
  // readable in a failure message.
  return os << "{" << t.kind << ", " << testing::PrintToString(t.text) << ", " << t.offset << "}";
}

constexpr int W = DATAFILE_TOKEN_WORD, C = DATAFILE_TOKEN_COMMA, Q = DATAFILE_TOKEN_EQUALS,
              L = DATAFILE_TOKEN_EMPTY_LINE;

// A line end by itself only separates words; two in a row give one empty-line token. LF LF and CR
// CR place it at the first of the two, CR LF CR LF at the second CR, offset 3 after "a". A word
// that is too long keeps 262 characters, but the rest is read past, so the word after 300 letters
// and a blank starts at 301.
TEST_F(DatafileTest, TokenizerOnByteStrings) {
  const std::string long_word(300, 'w');
  const struct Case {
    const char* name;
    std::string bytes;
    std::vector<Token> tokens;  // the end token follows
  } cases[] = {
      {"comma and equals are tokens", "$info=a,b", {{W, "$info", 0}, {Q, "=", 5}, {W, "a", 6}, {C, ",", 7}, {W, "b", 8}}},
      {"blanks and tabs separate", " \tab \t cd", {{W, "ab", 2}, {W, "cd", 7}}},
      {"LF LF", "a\n\nb", {{W, "a", 0}, {L, "\n", 1}, {W, "b", 3}}},
      {"CR CR", "a\r\rb", {{W, "a", 0}, {L, "\n", 1}, {W, "b", 3}}},
      {"CR LF CR LF, at its second CR", "a\r\n\r\nb", {{W, "a", 0}, {L, "\n", 3}, {W, "b", 5}}},
      {"one line end is no token", "a\nb\r\nc\rd", {{W, "a", 0}, {W, "b", 2}, {W, "c", 5}, {W, "d", 7}}},
      {"CR LF CR without LF", "a\r\n\rb", {{W, "a", 0}, {W, "b", 4}}},
      {"other bytes below '!' are skipped", std::string("\x01\x02\x1f\x0b\x0c" "a", 6), {{W, "a", 5}}},
      {"a word of 300 characters keeps 262", long_word + " next",
       {{W, std::string(262, 'w'), 0}, {W, "next", 301}}},
      {"a word ends at the end of the file", "last", {{W, "last", 0}}},
      {"line ends at the end", "a=\r\n", {{W, "a", 0}, {Q, "=", 1}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("tok.dat", c.bytes);
    FakeFileHandle* f = osd_fopen(nullptr, "tok.dat", HOSTFILE_HISTORY, 0);
    ASSERT_NE(f, nullptr);
    // The tokenizer reads from the file attached here and takes no handle of its own, so each case
    // attaches its file first.
    datafile_attach(f);
    std::vector<Token> got;
    char token[DATAFILE_TOKEN_SIZE];
    int64_t offset = -1;
    int kind;
    // The limit of 20 ends the loop if the end token never comes.
    while ((kind = datafile_read_token(token, &offset)) != DATAFILE_TOKEN_END && got.size() < 20)
      got.push_back({kind, token, offset});
    EXPECT_EQ(got, c.tokens);
    EXPECT_EQ(offset, static_cast<int64_t>(c.bytes.size())) << "the end token sits at the end";
    // Detached before closing, so that the tokenizer is not left with a closed handle.
    datafile_attach(nullptr);
    osd_file_close(f);
  }
}

// Each word is written with a blank after it, and a single line end adds nothing more. An empty
// line becomes one line end, so the story below turns into a line end, "A story told here. " and
// another line end. A comma takes back the blank before it: "two ,three" becomes "two, three". A
// word starting with '$' ends the text only after an empty line.
TEST_F(DatafileTest, EntriesOfHistoryFixtures) {
  const std::string story = "$bio\n\nA story told here.\n\n$end\n";
  const struct Case {
    const char* name;
    std::string history;
    const GameRecord* game;
    // 0 means that text was found; 1 means none, and the buffer then holds an empty string.
    int result;
    std::string text;
  } cases[] = {
      {"first name no game of the list", "$info=nogame,synth,\n" + story, &parent.game, 0, "\nA story told here. \n"},
      {"clone behind its parent gets the parent's text", "$info=synth,synthj,\n" + story, &clone.game, 0,
       "\nA story told here. \n"},
      {"tag in capitals", "$info=zeta\n$BIO\nLoud.\n", &other.game, 0, "Loud. "},
      {"tag as a prefix", "$info=zeta\n$biography\nLong.\n", &other.game, 0, "Long. "},
      {"'$' after an empty line ends, inside a paragraph not",
       "$info=zeta\n$bio\nCosts $5 to\n$play.\n\n$end of it\n", &other.game, 0, "Costs $5 to $play. \n"},
      {"a comma follows its word", "$info=zeta\n$bio\nOne, two ,three\n", &other.game, 0, "One, two, three "},
      {"comma after an empty line keeps the line end", "$info=zeta\n$bio\nA\n\n, b\n", &other.game, 0, "A \n, b "},
      {"equals is copied", "$info=zeta\n$bio\nx = y\n", &other.game, 0, "x = y "},
      {"CR LF file gives the LF text", "$info=nogame,synth,\r\n$bio\r\n\r\nA story told here.\r\n\r\n$end\r\n",
       &parent.game, 0, "\nA story told here. \n"},
      {"the next entry ends the search", "$info=zeta\n$vorn\nInfo only.\n\n$info=synth\n$bio\nSynth.\n",
       &other.game, 1, ""},
      {"no entry for the game", "$info=synth\n$bio\nSynth.\n", &other.game, 1, ""},
      {"a list that does not end in a game", "$info=nogame\n$info=zeta\n$bio\nFound.\n", &other.game, 0, "Found. "},
      {"first entry of a game wins", "$info=zeta\n$bio\nFirst.\n\n$info=zeta\n$bio\nSecond.\n", &other.game, 0,
       "First. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes a new file under the same name, so the index of the case before has to go.
    datafile_forget_indexes();
    dir.write("HISTORY.DAT", c.history);
    std::string got;
    EXPECT_EQ(text(c.game, &got), c.result);
    EXPECT_EQ(got, c.text);
  }
}

TEST_F(DatafileTest, LongTextIsCutAtATokenBoundary) {
  dir.write("HISTORY.DAT", "$info=zeta\n$bio\nalpha beta gamma delta\n");
  std::string got;
  // "alpha beta " has 11 characters and needs 12 with its terminator. One byte less drops the
  // whole word "beta", and a size of 1 leaves room for the terminator alone, yet the result is
  // still 0.
  EXPECT_EQ(text(&other.game, &got, 12), 0);
  EXPECT_EQ(got, "alpha beta ");
  EXPECT_EQ(text(&other.game, &got, 11), 0);
  EXPECT_EQ(got, "alpha ");
  EXPECT_EQ(text(&other.game, &got, 1), 0);
  EXPECT_EQ(got, "");
}

TEST_F(DatafileTest, IndexHoldsAtMost2999Entries) {
  std::vector<std::string> names;
  std::vector<std::unique_ptr<SyntheticGame>> games;
  std::vector<const GameRecord*> records;
  std::string history;
  // The names are complete before the games are made: a vector that still grew would move its
  // strings and leave earlier c_str pointers dangling.
  for (int i = 0; i < 3001; ++i) names.push_back("g" + std::to_string(i));
  for (int i = 0; i < 3001; ++i) {
    games.push_back(std::make_unique<SyntheticGame>(names[static_cast<size_t>(i)].c_str()));
    // The games sit on the heap behind unique_ptr, so these addresses stay good while the vector
    // grows.
    records.push_back(&games.back()->game);
    history += "$info=" + names[static_cast<size_t>(i)] + ",\n$bio\nText " + std::to_string(i) + "\n\n$end\n";
  }
  // A null pointer ends the game list.
  records.push_back(nullptr);
  const GameRecord** previous = driver_set_game_list(records.data());
  dir.write("HISTORY.DAT", history);

  FakeFileHandle* f = osd_fopen(nullptr, "HISTORY.DAT", HOSTFILE_HISTORY, 0);
  ASSERT_NE(f, nullptr);
  datafile_attach(f);
  // The entries are filled with a real game beforehand, so the null checked at 2999 must have been
  // written by the builder as the end mark after entries 0 to 2998.
  std::vector<DatafileIndexEntry> index(DATAFILE_INDEX_SIZE, DatafileIndexEntry{-1, records[0]});
  EXPECT_EQ(datafile_build_index(index.data()), 2999);
  EXPECT_EQ(index[2998].game, records[2998]);
  EXPECT_EQ(index[2999].game, nullptr);
  datafile_attach(nullptr);
  osd_file_close(f);

  // The capture starts after the direct build above, so it counts just the messages of the two
  // text calls. They share one index, hence one message.
  LogCapture log;
  std::string got;
  EXPECT_EQ(text(records[2998], &got), 0);
  EXPECT_EQ(got, "Text 2998 \n");
  EXPECT_EQ(text(records[2999], &got), 1);
  EXPECT_EQ(log.count("HISTORY.DAT: index full at 2999 entries, later entries left out\n"), 1);
  // The old list goes back before the local games are destroyed; otherwise the global list would
  // point at freed records.
  driver_set_game_list(previous);
}

TEST_F(DatafileTest, GameTextOfBothFiles) {
  const std::string history = "$info=synth,synthj\n$bio\nHistory text.\n";
  const std::string info = "$info=synth,synthj\n$vorn\nInfo text.\n";
  std::string got;

  dir.write("HISTORY.DAT", history);
  dir.write("VORNINFO.DAT", info);
  EXPECT_EQ(text(&clone.game, &got), 0);
  // The information text is appended behind the history text in the same buffer, and the clone
  // gets the parent's text from both files.
  EXPECT_EQ(got, "History text. Info text. ");

  // Only the information file.
  datafile_forget_indexes();
  std::remove((dir.path() + "/HISTORY.DAT").c_str());
  EXPECT_EQ(text(&parent.game, &got), 0);
  EXPECT_EQ(got, "Info text. ");

  // Neither.
  datafile_forget_indexes();
  std::remove((dir.path() + "/VORNINFO.DAT").c_str());
  EXPECT_EQ(text(&parent.game, &got), 1);
  EXPECT_EQ(got, "");

  // A history text that fills the buffer leaves the information text no room.
  datafile_forget_indexes();
  dir.write("HISTORY.DAT", "$info=synth\n$bio\nabcdefgh ijklmnop qrstuvwx\n");
  dir.write("VORNINFO.DAT", info);
  // The first two words with their blanks take 18 characters, so 19 bytes are full with the
  // terminator. With 20 one character is free, too little for the third word or for "Info ". The
  // result stays 0 because the history text was found.
  EXPECT_EQ(text(&parent.game, &got, 19), 0);
  EXPECT_EQ(got, "abcdefgh ijklmnop ");
  EXPECT_EQ(text(&parent.game, &got, 20), 0);
  EXPECT_EQ(got, "abcdefgh ijklmnop ");
}

TEST_F(DatafileTest, FileNamesComeFromTheOptions) {
  host_settings.historyfile_option = "mine.txt";
  host_settings.vorninfofile_option = "";
  dir.write("HISTORY.DAT", "$info=zeta\n$bio\nDefault.\n");
  // The option is in small letters and the file in capitals, and the file is still expected to be
  // found. HISTORY.DAT is there to show that the default name is not used.
  dir.write("MINE.TXT", "$info=zeta\n$bio\nMine.\n");
  std::string got;
  EXPECT_EQ(text(&other.game, &got), 0);
  EXPECT_EQ(got, "Mine. ");
}

TEST_F(DatafileTest, IndexIsBuiltOnceAndKept) {
  dir.write("HISTORY.DAT", "$info=zeta\n$bio\nOld text.\n");
  std::string got;
  EXPECT_EQ(text(&other.game, &got), 0);
  // The same length, so the kept offset still points at the name.
  dir.write("HISTORY.DAT", "$info=zeta\n$bio\nNew text.\n");
  // Only the index is kept; the text itself is read from the file on each call, so the new words
  // appear without a rebuild.
  EXPECT_EQ(text(&other.game, &got), 0);
  EXPECT_EQ(got, "New text. ");
  // An entry added in front is not seen: the index is not built again.
  dir.write("HISTORY.DAT", "$info=synth\n$bio\nS.\n\n$info=zeta\n$bio\nNew text.\n");
  EXPECT_EQ(text(&parent.game, &got), 1);
}

TEST_F(DatafileTest, DatabaseWithoutGamesOfThisBuildLogsOnce) {
  // The name "other" is not in the list either: the fixture's third game is called zeta. An index
  // without entries is kept like a full one, so the second call does not log again.
  dir.write("HISTORY.DAT", "$info=nogame,other\n$bio\nNothing here.\n");
  LogCapture log;
  std::string got;
  EXPECT_EQ(text(&parent.game, &got), 1);
  EXPECT_EQ(text(&other.game, &got), 1);
  EXPECT_EQ(log.count("HISTORY.DAT: no entry names a game of this build\n"), 1);
}

// The program writes the line from a history file in its working directory.
TEST(DatafileListinfo, HistoryLineFromTheWorkingDirectory) {
  TempDir dir;
  // The first run has no history file and must leave the line out altogether. Each run is a
  // process of its own, so no index passes from one to the next.
  ProcessResult plain = run_process(VORN_SYNTHETIC_BINARY, {"-listinfo"}, dir.path());
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out.find("\thistory"), std::string::npos);

  dir.write("HISTORY.DAT", "$info=synth,synthj,\n$bio\n\nA \"synthetic\" story.\n\n$end\n");
  ProcessResult with = run_process(VORN_SYNTHETIC_BINARY, {"-listinfo"}, dir.path());
  ASSERT_EQ(with.exit_code, 0) << with.err;
  // The text is a line end, the story and a line end. In the listing each line end is written as a
  // backslash and n, and each quote gets a backslash, which keeps the entry on one line.
  const std::string line = "\thistory \"\\nA \\\"synthetic\\\" story. \\n\"\n";
  EXPECT_NE(with.out.find("\tname synth\n\tdescription \"Synthetic Fighter\"\n\tyear 2001\n"
                          "\tmanufacturer \"Test\"\n" + line),
            std::string::npos);
  EXPECT_NE(with.out.find("\tname synthj\n\tdescription \"Synthetic Fighter (Japan)\"\n\tyear 2001\n"
                          "\tmanufacturer \"Test\"\n" + line),
            std::string::npos)
      << "a clone gets its parent's text";
  size_t count = 0;
  for (size_t at = with.out.find("\thistory"); at != std::string::npos; at = with.out.find("\thistory", at + 1))
    ++count;
  EXPECT_EQ(count, 3u) << "synth and its two clones";
}

}  // namespace
