// The front-end commands, black-box: the program runs over the synthetic game
// list in a temporary directory, with no input and no display; stdout,
// stderr and the exit code are checked exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crc_forge.h"
#include "support/frontend_process.h"

namespace fs = std::filesystem;

namespace {

// HelpForms compares this with the tail of stdout, so the text must be the last thing the program
// prints.
const char usage_text[] =
    "Usage:  VORN gamename [options]\n\n"
    "        VORN -list      for a brief list of supported games\n"
    "        VORN -listfull  for a full list of supported games\n\n"
    "See README.md for a complete list of options.\n";
const char banner[] = "V.O.R.N. vR 1.09(Sep 18 2001) - Vornotron\n\n";

// Gives each test an empty directory of its own and runs the program against it. Most tests put
// files there with write() or zip(), then call expect(), which goes through run(); tests that look
// at only part of the output call run() themselves.
class fronthlp_FrontEndTest : public ::testing::Test {
 protected:
  // The process id and the test name together keep test processes running side by side out of each
  // other's files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorn_frontend_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, and a run killed before TearDown leaves its directory behind.
    // Old ROM files in it would turn "not found" results into found ones.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The directory goes along with the arguments, so that relative names such as "id/known.bin"
  // refer to files made by write(). A timeout is recorded as a failure, but the result still comes
  // back for the caller's checks.
  ProcessResult run(const std::vector<std::string>& args) {
    ProcessResult r = run_process(VORN_FETEST_BINARY, args, dir_.string());
    EXPECT_FALSE(r.timed_out);
    return r;
  }

  // Compares whole strings, so one extra space fails. A call that leaves err out also demands an
  // empty stderr. The first argument labels the failures, so args must not be empty; HelpForms,
  // which has an empty list, uses run() instead.
  void expect(const std::vector<std::string>& args, const std::string& out, int code,
              const std::string& err = "") {
    ProcessResult r = run(args);
    EXPECT_EQ(r.out, out) << args[0];
    EXPECT_EQ(r.err, err) << args[0];
    EXPECT_EQ(r.exit_code, code) << args[0];
  }

  // Makes the parent directories too, so "thebeta/tb_1.bin" needs no setup. The stream is a
  // temporary that closes at the end of its statement, so the bytes are on file before the program
  // starts.
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Zips files of the directory (stored without their paths) with Python's zipfile.
  void zip(const std::string& archive, const std::string& from,
           const std::vector<std::string>& members) {
    // Member names are looked up in the directory named by from, while the archive's place is
    // given from dir_. The names stand in single quotes for the shell, so a name must not hold a
    // single quote itself.
    std::string cmd = "cd '" + (dir_ / from).string() + "' && python3 -m zipfile -c '" +
                      (dir_ / archive).string() + "'";
    for (const std::string& m : members) cmd += " '" + m + "'";
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  fs::path dir_;
};

TEST_F(fronthlp_FrontEndTest, HelpForms) {
  // Naming the type of the first element lets the compiler deduce the list's type for the bare
  // braces after it. The last three cases are help asked for after another command, a command
  // lacking its argument, and a name with a leading dot given to -romident.
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"-help"}, {"-?"}, {"-H"}, {"alpha", "-h"},
        {"-list", "-help"}, {"-verifyroms"}, {"-romident", ".hidden"}}) {
    ProcessResult r = run(args);
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    // The -1 drops the array's closing NUL. Only the two ends of the output are compared, so text
    // between banner and usage would pass.
    EXPECT_EQ(r.out.substr(0, sizeof banner - 1), banner);
    // Has to stop the test here: with shorter output the unsigned subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(r.out.size(), sizeof usage_text - 1);
    EXPECT_EQ(r.out.substr(r.out.size() - (sizeof usage_text - 1)), usage_text);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST_F(fronthlp_FrontEndTest, BriefList) {
  // Eight names fill a row, each padded to 8 characters with two spaces between. The eighth ends
  // its row without those two spaces, but a part row keeps them after its last name, as with eta.
  const std::string all =
      "\nVORN currently supports the following games:\n\n"
      "alpha     alphaj    alphab    thebeta   gamma     gamma2    delta     epsilon \n"
      "zeta      eta       \n\n"
      "Total ROM sets supported:   10\n";
  expect({"-list"}, all, 0);
  expect({"/list"}, all, 0);
  expect({"-LIST"}, all, 0);
  // A pattern changes the closing line: it now gives the games shown, 3, beside the 10 supported.
  expect({"-list", "alpha*"},
         "\nVORN currently supports the following games:\n\n"
         "alpha     alphaj    alphab    \n\n"
         "Total ROM sets displayed:    3 - Total ROM sets supported:   10\n",
         0);
  // "?" also matches the end of a name, so gamma is listed along with gamma2.
  expect({"-list", "gamma?"},
         "\nVORN currently supports the following games:\n\n"
         "gamma     gamma2    \n\n"
         "Total ROM sets displayed:    2 - Total ROM sets supported:   10\n",
         0);
  // Ten games less the three clones alphaj, alphab and gamma2 leave 7.
  expect({"-list", "-noclones", "*"},
         "\nVORN currently supports the following games:\n\n"
         "alpha     thebeta   gamma     delta     epsilon   zeta      eta       \n\n"
         "Total ROM sets displayed:    7 - Total ROM sets supported:   10\n",
         0);
  // The expected order is by game name, not grouped by source file: delta from neogeo.c comes
  // before gamma from cps2.c. Sorting alone keeps the short closing line.
  expect({"-list", "-sortdriver"},
         "\nVORN currently supports the following games:\n\n"
         "alpha     alphab    alphaj    delta     epsilon   eta       gamma     gamma2  \n"
         "thebeta   zeta      \n\n"
         "Total ROM sets supported:   10\n",
         0);
}

TEST_F(fronthlp_FrontEndTest, FullList) {
  // Games come in list order. The record's "The Beta Quest" is printed with its article moved to
  // the end.
  expect({"-listfull"},
         "Name:     Description:\n"
         "alpha     \"Alpha Fighter (World 910522)\"\n"
         "alphaj    \"Alpha Fighter (Japan 910522)\"\n"
         "alphab    \"Alpha Fighter (bootleg)\"\n"
         "thebeta   \"Beta Quest, The\"\n"
         "gamma     \"Gamma Force (set 1)\"\n"
         "gamma2    \"Gamma Force (set 2)\"\n"
         "delta     \"Delta Patrol\"\n"
         "epsilon   \"Epsilon\"\n"
         "zeta      \"Zeta Zone\"\n"
         "eta       \"Eta Blaster\"\n",
         0);
  // Five question marks match names of up to five letters, so eta and zeta stay while thebeta and
  // epsilon drop out. With -noclones the bracketed part of a description goes too: "Gamma Force
  // (set 1)" becomes "Gamma Force".
  expect({"-listfull", "-noclones", "-sortname", "?????"},
         "Name:     Description:\n"
         "alpha     \"Alpha Fighter\"\n"
         "delta     \"Delta Patrol\"\n"
         "eta       \"Eta Blaster\"\n"
         "gamma     \"Gamma Force\"\n"
         "zeta      \"Zeta Zone\"\n",
         0);
}

TEST_F(fronthlp_FrontEndTest, GamesByDescription) {
  expect({"-listgames", "G*"},
         "1993 Tester                               Gamma Force (set 1)\n"
         "1993 Tester                               Gamma Force (set 2)\n",
         0);
  // The pattern finds the game although the printed description starts with "Beta", so the match
  // is not made on the printed form.
  expect({"-listgames", "the*", "-noclones"},
         "1992 Beta Soft                            Beta Quest, The\n", 0);
}

TEST_F(fronthlp_FrontEndTest, ClonesAndSources) {
  const std::string head = "Name:    Clone of:\n";
  expect({"-listclones"}, head + "alphaj   alpha   \nalphab   alpha   \ngamma2   gamma   \n", 0);
  // The pattern is tried on parent and clone alike: a parent's name lists its clones, and a
  // clone's name, as in the next call, lists that clone.
  expect({"-listclones", "gamma"}, head + "gamma2   gamma   \n", 0);
  expect({"-listclones", "alphaj"}, head + "alphaj   alpha   \n", 0);
  expect({"-sourcefile", "gam*"},
         "gamma    src/drivers/cps2.c\ngamma2   src/drivers/cps2.c\n", 0);
  // No synthetic game has samples, which leaves the header alone. A known game without samples is
  // a success with no output; an unknown one exits with 1, its message on stdout.
  expect({"-listsamdir"}, "Name:     Samples dir:\n", 0);
  expect({"-listsamples", "alpha"}, "", 0);
  expect({"-listsamples", "nosuch"}, "Game \"nosuch\" not supported!\n", 1);
}

TEST_F(fronthlp_FrontEndTest, StatusTable) {
  ProcessResult r = run({"-gamelist", "-noclones"});
  const std::string rule =
      "+----------------------------------+-------+-------+-------+-------+----------+\n";
  const std::string head =
      "This is the complete list of games supported by VORN R 1.09(Sep 18 2001).\n"
      "Variants of the same game are not included, you can use the -listclones command\n"
      "to get a list of the alternate versions of a given game.\n\n";
  // The opening text and the table are checked apart, so what stands between them is free to
  // change.
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  size_t table = r.out.find(rule);
  ASSERT_NE(table, std::string::npos);
  // The columns follow the record's flags. For thebeta, not working gives "No", imperfect colors
  // "Close" and no sound "No"; for gamma, wrong colors give "No", imperfect sound "Partial" and no
  // cocktail mode "No" under Screen Flip.
  EXPECT_EQ(r.out.substr(table),
            rule +
                "|                                  |       |Correct|       |Screen | Internal |\n"
                "| Game Name                        |Working|Colors | Sound | Flip  |   Name   |\n" +
                rule +
                "| Alpha Fighter                    |  Yes  |  Yes  |  Yes  |  Yes  | alpha    |\n"
                "| Beta Quest, The                  |   No  | Close |   No  |  Yes  | thebeta  |\n"
                "| Gamma Force                      |  Yes  |   No  |Partial|   No  | gamma    |\n"
                "| Delta Patrol                     |  Yes  |  Yes  |  Yes  |  Yes  | delta    |\n"
                "| Epsilon                          |  Yes  |  Yes  |  Yes  |  Yes  | epsilon  |\n"
                "| Zeta Zone                        |  Yes  |  Yes  |  Yes  |  Yes  | zeta     |\n"
                "| Eta Blaster                      |  Yes  |  Yes  |  Yes  |  Yes  | eta      |\n" +
                rule + "\n(1) There are variants of the game (usually bootlegs) that work correctly\n");
  EXPECT_EQ(r.exit_code, 0);

  // Clones are listed this time, so the sentence about left-out variants must be gone. The bootleg
  // does not work but its parent alpha does, which turns its "No" into "No(1)".
  r = run({"-gamelist", "alpha*"});
  EXPECT_EQ(r.out.find("Variants of the same game"), std::string::npos);
  EXPECT_NE(r.out.find("| Alpha Fighter (bootleg)          | No(1) |  Yes  |  Yes  |  Yes  | alphab   |\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("| Alpha Fighter (World 910522)     |  Yes  |"), std::string::npos);
}

TEST_F(fronthlp_FrontEndTest, RomListings) {
  // Each file has one line, in load order: tb_1.bin is loaded in two pieces but appears once. A
  // ROM with no known CRC shows as zeros, and descriptions keep their article in front here.
  expect({"-listcrc"},
         "3a1b2c4d af_01.bin    Alpha Fighter (World 910522)\n"
         "5e6f7081 af_02.bin    Alpha Fighter (World 910522)\n"
         "9a8b7c6d afj_01.bin   Alpha Fighter (Japan 910522)\n"
         "5e6f7081 af_02.bin    Alpha Fighter (Japan 910522)\n"
         "13572468 afb_01.bin   Alpha Fighter (bootleg)\n"
         "5e6f7081 af_02.bin    Alpha Fighter (bootleg)\n"
         "77665544 tb_1.bin     The Beta Quest\n"
         "00000000 tb_2.bin     The Beta Quest\n"
         "c0ffee00 gf.bin       Gamma Force (set 1)\n"
         "0badcafe gf.bin       Gamma Force (set 2)\n"
         "c0ffee00 gf2.bin      Gamma Force (set 2)\n",
         0);
  // Reports one CRC under two names. The CRC 5e6f7081 occurs in three sets, but as af_02.bin each
  // time, so it is not listed.
  expect({"-listdupcrc"}, "c0ffee00 gf.bin       gamma    <-> gf2.bin      gamma2  \n", 0);
  // Covers both ways a clone can disagree with its parent: the same name with another CRC
  // (gf.bin), then the same CRC under another name (gf.bin and gf2.bin).
  expect({"-listwrongmerge"},
         "gf.bin       c0ffee00 gamma    <-> 0badcafe gamma2  \n"
         "c0ffee00 gf.bin       gamma    <-> gf2.bin      gamma2  \n",
         0);
  // Clones are left out. The continued piece counts: thebeta is 4096 + 4096 + 2048 = 10240. Games
  // without a ROM list give 0.
  expect({"-listromsize"},
         "alpha   \t1991 \t8192\n"
         "thebeta \t1992 \t10240\n"
         "gamma   \t1993 \t2048\n"
         "delta   \t1984 \t0\n"
         "epsilon \t1985 \t0\n"
         "zeta    \t1986 \t0\n"
         "eta     \t1987 \t0\n",
         0);
  expect({"-listroms", "nosuch"}, "Game \"nosuch\" not supported!\n", 1);
  // The name is matched without regard to case. Only a ROM name is looked for, which leaves the
  // layout of this listing unchecked.
  ProcessResult r = run({"-listroms", "ALPHA"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("af_02.bin"), std::string::npos) << r.out;
}

TEST_F(fronthlp_FrontEndTest, DetailsAndCpuTables) {
  // The header is put together from 8 CPU columns of 8 characters and 5 sound columns of 11, each
  // followed by a space.
  std::string head = " romname driver     ";
  for (int i = 1; i <= 8; i++) head += "cpu " + std::to_string(i) + "    ";
  for (int i = 1; i <= 5; i++) head += "sound " + std::to_string(i) + "     ";
  head += "name\n-------- ---------- ";
  for (int i = 0; i < 8; i++) head += "-------- ";
  for (int i = 0; i < 5; i++) head += "----------- ";
  head += "--------------------------\n";
  // Audio CPUs in brackets; empty sound entries as blank columns.
  const std::string cpus = "68000    [Z80   ] Dummy    Dummy    Dummy    Dummy    Dummy    Dummy    ";
  // Five columns of 11 characters plus a space: 60 blanks.
  const std::string sounds(5 * 12, ' ');
  expect({"-listdetails", "-noclones", "e*"},
         head + "epsilon  neogeo.c   " + cpus + sounds + "Epsilon\n" +
             "eta      neogeo.c   " + cpus + sounds + "Eta Blaster\n",
         0);

  // Non-clone games per year by their first CPU (the 68000 games of 1984-87, 1991-93).
  std::string table = "\tZ80\t68000\t68020\n";
  // Each of the seven years has exactly one game that is not a clone, so a yes or no can stand for
  // the count. A second such game in one year would need a 2 here.
  for (int year = 1980; year <= 1995; year++) {
    bool one = (year >= 1984 && year <= 1987) || (year >= 1991 && year <= 1993);
    table += std::to_string(year) + (one ? "\t0\t1\t0\n" : "\t0\t0\t0\n");
  }
  expect({"-listcpu"}, table, 0);
}

TEST_F(fronthlp_FrontEndTest, ScreenChecks) {
  // Sizes come from the inclusive visible area: 0 to 223 and 0 to 287 make 224x288. It is the one
  // synthetic screen taller than wide, and epsilon's is the one not running at 60 frames a second.
  expect({"-wrongorientation"}, "delta 224x288\n", 0);
  expect({"-wrongfps"}, "epsilon 320x256 59.500000Hz\n", 0);
}

TEST_F(fronthlp_FrontEndTest, VerifyUnknownAndMissing) {
  // Names are set flush right in 8 characters. An unknown name ends before any progress goes to
  // stderr; a known set that is missing still counts up to 100%. Both exit with 1.
  expect({"-verifyroms", "nosuch"}, "romset \"  nosuch\" not supported!\n", 1);
  expect({"-verifyroms", "gamma"}, "romset \"   gamma\" not found!\n", 1, "100%\r");
  expect({"-verifysamples", "alpha"}, "sampleset \"   alpha\" not supported!\n", 1, "100%\r");
  // Three sets match, so progress goes in whole percents of a third: 33, 66, 100.
  expect({"-vsam", "alpha*"}, "sampleset \"  alpha*\" not supported!\n", 1,
         "33%\r66%\r100%\r");
}

TEST_F(fronthlp_FrontEndTest, VerifyBadSet) {
  // The length is right, two pieces of 0x1000 bytes, so that only the checksum is at fault.
  // tb_2.bin is not written, and its zero CRC brings the "no good dump" wording.
  write("thebeta/tb_1.bin", crc_forged_file(0x2000, 0x01020304));
  // Exit code 2 means that a set was found but is bad, as against 1 for a set not found.
  expect({"-verifyroms", "thebeta"},
         "thebeta : tb_1.bin        8192 bytes 77665544 INCORRECT CHECKSUM: 01020304\n"
         "thebeta : tb_2.bin        2048 bytes NOT FOUND - NO GOOD DUMP KNOWN\n"
         "romset thebeta is bad\n"
         "1 romsets found, 0 were OK.\n",
         2, "100%\r");
  // This form leaves out the lines on single files and keeps the verdict.
  expect({"-verifysets", "thebeta"}, "romset thebeta is bad\n1 romsets found, 0 were OK.\n", 2,
         "100%\r");
}

// The three sets share the parent's broken archive: it is named once.
TEST_F(fronthlp_FrontEndTest, VerifyNamesABrokenZipOnce) {
  write("alpha.zip", std::vector<uint8_t>(100, 'x'));
  // An archive that cannot be read counts as no set: the run ends with "not found" and 1, not with
  // the 2 of a bad set.
  expect({"-verifyroms", "alpha*"},
         "Error in zipfile ./alpha.zip\nThe zipfile seems to be corrupt, please check it\n"
         "romset \"  alpha*\" not found!\n",
         1, "33%\r66%\r100%\r");
}

TEST_F(fronthlp_FrontEndTest, VerifyGoodForgedSet) {
  // The forged bytes are part of the length asked for, so the file has both the size and the CRC
  // of the ROM list.
  write("alpha/af_01.bin", crc_forged_file(0x1000, 0x3a1b2c4d));
  write("alpha/af_02.bin", crc_forged_file(0x1000, 0x5e6f7081, 9));
  expect({"-verifyroms", "alpha"}, "1 romsets found, 1 were OK.\n", 0, "100%\r");
  // Good sets are named by -verifysets, here in its short form, but not by -verifyroms.
  expect({"-vset", "alpha"}, "romset alpha is good\n1 romsets found, 1 were OK.\n", 0, "100%\r");
  // The clones' own files are absent: not found, and not counted.
  expect({"-verifysets", "alpha*"}, "romset alpha is good\n1 romsets found, 1 were OK.\n", 0,
         "33%\r66%\r100%\r");
  // Sets in a zip file along a ROM path given on the command line.
  fs::create_directories(dir_ / "roms2");
  zip("roms2/alpha.zip", "alpha", {"af_01.bin", "af_02.bin"});
  // Must follow the zip step, which reads these files. With them gone, the next call shows that
  // the set is not found by default, so the later successes can only come from roms2.
  fs::remove_all(dir_ / "alpha");
  expect({"-verifyroms", "alpha"}, "romset \"   alpha\" not found!\n", 1, "100%\r");
  expect({"-verifyroms", "alpha", "-rompath", "roms2"}, "1 romsets found, 1 were OK.\n", 0,
         "100%\r");
  // "/" begins a path: an absolute ROM path is a value, not an option.
  expect({"-verifyroms", "alpha", "-rompath", (dir_ / "roms2").string()}, "1 romsets found, 1 were OK.\n", 0,
         "100%\r");
  // A leading slash still begins an option here, in the same place where the absolute path above
  // was taken as a value.
  expect({"/verifyroms", "alpha", "/rompath", "roms2"}, "1 romsets found, 1 were OK.\n", 0, "100%\r");
}

// Adds a directory with one file for each answer the identification can give, and two that a
// directory scan should pass over.
class fronthlp_RomIdentTest : public fronthlp_FrontEndTest {
 protected:
  void SetUp() override {
    // Comes first because it sets dir_, which write() needs.
    fronthlp_FrontEndTest::SetUp();
    write("id/known.bin", crc_forged_file(0x1000, 0x5e6f7081));
    // The complement of the CRC of af_01.bin: the program is expected to name that ROM, marked
    // "(BAD)".
    write("id/bad.bin", crc_forged_file(0x1000, ~0x3a1b2c4du));
    write("id/junk.bin", crc_forged_file(4096, 0x11223344));
    // Its size sets this file apart: 3000 bytes, where the ones above have 4096.
    write("id/odd.bin", std::vector<uint8_t>(3000, 0));
    write("id/empty.bin", {});
    fs::create_directories(dir_ / "id/sub");
    // This file and the hidden one below carry a known CRC, so each would add lines to the
    // directory's output if the scan went into subdirectories or took hidden names.
    write("id/sub/deep.bin", crc_forged_file(0x1000, 0x5e6f7081));
    write("id/.hidden.bin", crc_forged_file(0x1000, 0x5e6f7081));
  }
};

// Three sets hold a ROM with this CRC, so there are three lines, and the file's name stands on the
// first only.
const char known_lines[] =
    "known.bin    = af_02.bin     Alpha Fighter (World 910522)\n"
    "             = af_02.bin     Alpha Fighter (Japan 910522)\n"
    "             = af_02.bin     Alpha Fighter (bootleg)\n";

TEST_F(fronthlp_RomIdentTest, SingleFiles) {
  expect({"-romident", "id/known.bin"}, known_lines, 0);
  // Neither a bad dump nor a file without a match is a failure: the exit code stays 0.
  expect({"-romident", "id/bad.bin"},
         "bad.bin      = (BAD) af_01.bin     Alpha Fighter (World 910522)\n", 0);
  expect({"-romident", "id/junk.bin"}, "junk.bin     NO MATCH\n", 0);
  expect({"-romident", "id/odd.bin"}, "odd.bin      NOT A ROM\n", 0);
  // An empty file gives no line at all, which is why the directory and zip listings below do not
  // mention it either.
  expect({"-romident", "id/empty.bin"}, "", 0);
  // A file that is not there is named, and fails the run.
  expect({"-romident", "nofile"}, "nofile: No such file or directory\n", 1);
}

TEST_F(fronthlp_RomIdentTest, AbsoluteAndDotPathsAreFiles) {
  expect({"-romident", (dir_ / "id/known.bin").string()}, known_lines, 0);
  expect({"/romident", (dir_ / "id/known.bin").string()}, known_lines, 0);
  expect({"-romident", "./id/known.bin"}, known_lines, 0);
  // A leading "./" makes a path, while the bare ".hidden" in HelpForms gets the usage text.
  expect({"-romident", "./id"},
         "bad.bin      = (BAD) af_01.bin     Alpha Fighter (World 910522)\n"
         "junk.bin     NO MATCH\n" +
             std::string(known_lines) + "odd.bin      NOT A ROM\n",
         0);
}

TEST_F(fronthlp_RomIdentTest, DirectoryAndZip) {
  // A directory's files are reported in name order, whatever order the file system keeps them in.
  expect({"-romident", "id"},
         "bad.bin      = (BAD) af_01.bin     Alpha Fighter (World 910522)\n"
         "junk.bin     NO MATCH\n" +
             std::string(known_lines) + "odd.bin      NOT A ROM\n",
         0);
  // Members are reported in archive order, so known.bin, stored first, now leads.
  zip("set.zip", "id", {"known.bin", "junk.bin", "odd.bin", "empty.bin"});
  expect({"-romident", "set.zip"},
         std::string(known_lines) + "junk.bin     NO MATCH\nodd.bin      NOT A ROM\n", 0);
  // A bare ".zip" is long enough to be read as an archive.
  fs::copy_file(dir_ / "set.zip", dir_ / ".zip");
  expect({"-romident", ".zip", "x"},
         std::string(known_lines) + "junk.bin     NO MATCH\nodd.bin      NOT A ROM\n", 0);
  write("broken.zip", std::vector<uint8_t>(100, 'x'));
  ProcessResult r = run({"-romident", "broken.zip"});
  // An unreadable archive does not fail the run here, and its content must not be reported as an
  // unmatched ROM.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("NO MATCH"), std::string::npos);
}

TEST_F(fronthlp_RomIdentTest, FifoIsNamedAndFailsTheRun) {
  // Opening a FIFO for reading waits for a writer, and there is none. A program that simply opened
  // it would hang until the time limit, which run() reports.
  ASSERT_EQ(mkfifo((dir_ / "id/pipe.bin").c_str(), 0600), 0);
  expect({"-isknown", "id/pipe.bin"}, "id/pipe.bin: not a regular file\nERROR     id/pipe.bin\n", 1);
  expect({"-romident", "id/pipe.bin"}, "id/pipe.bin: not a regular file\n", 1);
  // Archives have an error text of their own, so the same case is tried under a .zip name.
  ASSERT_EQ(mkfifo((dir_ / "pipe.zip").c_str(), 0600), 0);
  ProcessResult r = run({"-romident", "pipe.zip"});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, "Error in zipfile pipe.zip\nThe zipfile cannot be opened: not a regular file\n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(fronthlp_RomIdentTest, IsKnownVerdicts) {
  expect({"-isknown", "id/known.bin"}, "KNOWN     id/known.bin\n", 0);
  expect({"-isknown", "id/junk.bin"}, "UNKNOWN   id/junk.bin\n", 0);
  // The verdict "ERROR" alone does not fail the run: this file was read and exits with 0, while
  // the missing one below exits with 1.
  expect({"-isknown", "id/odd.bin"}, "ERROR     id/odd.bin\n", 0);
  // The directory holds both known and unknown files, hence the verdict between the two.
  expect({"-isknown", "id"}, "PARTKNOWN id\n", 0);
  expect({"-isknown", "nofile"}, "nofile: No such file or directory\nERROR     nofile\n", 1);
}

TEST_F(fronthlp_FrontEndTest, WithoutAnXDisplayTheAdviceIsAboutX) {
  // Tells a missing DISPLAY from one that nobody answers. The second case relies on no X server
  // running as display 97 on the test machine.
  struct {
    const char* prelude;
    const char* advice;
  } cases[] = {
      {"unset DISPLAY", "DISPLAY is not set: there is no X display to open the game's window on.\n"},
      {"DISPLAY=:97; export DISPLAY", "No X server answers at DISPLAY=:97.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prelude);
    // The shell sets the variable for this run alone. The program's path arrives as $0 and its
    // arguments as $@, so neither needs quoting, and exec puts the program in the shell's place,
    // so its exit code comes back directly.
    ProcessResult r = run_process(
        "/bin/sh", {"-c", std::string(c.prelude) + "; exec \"$0\" \"$@\"", VORN_FETEST_BINARY, "zeta", "-soundcard", "0"},
        dir_.string());
    EXPECT_EQ(r.exit_code, 1);
    // The newline in front ties the advice to the start of a line.
    EXPECT_NE(r.out.find("\n" + std::string(c.advice)), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("VESA"), std::string::npos) << r.out;
  }
}

TEST_F(fronthlp_FrontEndTest, GameNameRunsTheGame) {
  // A pattern without a command goes on to the game: with no sound card
  // and the dummy CPU the run stops at machine start, without waiting.
  ProcessResult r = run({"alpha", "-soundcard", "0", "-sortname"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out.find("Usage:"), std::string::npos);
  // The configuration file in the test's directory is the sign that the run got as far as the game
  // and did not end as a listing command.
  EXPECT_TRUE(fs::exists(dir_ / "vorn.cfg"));
}

}  // namespace
